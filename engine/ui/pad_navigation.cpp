/*
 * Turns pad button presses into clicks on UI buttons once per frame. beginFrame first drops a
 * focus that no longer holds, then moves it by the D-pad, then lets the South button click the
 * focused control or looks for a matching PadShortcut. Focus, shortcuts and D-pad candidates all
 * go through takesTap, so the pad reaches only what a finger could press. Shortcuts take a number
 * from PadNavigation when enabled, which settles who wins when several name the same button.
 */
#include "engine/ui/pad_navigation.h"

#include <cmath>
#include <limits>

#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/pad_shortcut.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/touch_controls.h"
#include "engine/ui/ui_system.h"

namespace engine {

// Each enabling takes a fresh, higher number, so a panel closed and opened again moves ahead of
// those enabled before it.
void PadShortcut::onEnable() {
    if (auto* nav = world().get<PadNavigation>()) order_ = nav->nextEnableOrder();
}

bool PadNavigation::takesTap(Button& button) const {
    if (!button.isInteractable() || !isShownOnCanvas(button.gameObject())) return false;
    auto* rt = button.gameObject().getComponent<RectTransform>();
    auto* ui = world_.get<UiSystem>();
    if (!rt || !ui) return false;
    ui->layout();  // rectangles are known only after layout
    // The hit test at the centre must come back with this very button: one covered there by
    // another control does not count, even if its edges are free.
    return ui->raycast(rt->screenRect().center()).handler == &button;
}

std::optional<Rect> PadNavigation::focusRect() const {
    Button* b = focused_.get();
    if (!b) return std::nullopt;
    auto* rt = b->gameObject().getComponent<RectTransform>();
    if (!rt) return std::nullopt;
    return rt->screenRect();
}

void PadNavigation::beginFrame() {
    const Input* in = world_.get<Input>();
    if (!in || !in->pads().connected()) {
        focused_ = nullptr;
        return;
    }
    for (const Touch& t : in->touches())
        if (t.phase == TouchPhase::Began) focused_ = nullptr;
    // The focused button may have been hidden, covered or disabled since the last frame. Dropping
    // it before the presses are read keeps South from clicking it and makes the next D-pad press
    // start from the middle of the screen.
    if (Button* b = focused_.get(); b && !takesTap(*b)) focused_ = nullptr;

    const Gamepads& pads = in->pads();
    // Directions are in window pixels with y growing downward, so up is -1. Moves come before
    // clicks: with both in one frame, South presses the newly focused button.
    if (pads.buttonDown(PadButton::DpadUp)) moveFocus({0, -1});
    if (pads.buttonDown(PadButton::DpadDown)) moveFocus({0, 1});
    if (pads.buttonDown(PadButton::DpadLeft)) moveFocus({-1, 0});
    if (pads.buttonDown(PadButton::DpadRight)) moveFocus({1, 0});

    for (int i = 0; i < static_cast<int>(PadButton::Count); ++i) {
        auto pad = static_cast<PadButton>(i);
        if (!pads.buttonDown(pad)) continue;
        // A focused button takes South ahead of any shortcut; without a focus, South is looked up
        // like the other pad buttons.
        if (pad == PadButton::South && focused_) {
            focused_->click();
            continue;
        }
        pressShortcut(pad);
    }
}

bool PadNavigation::pressShortcut(PadButton pad) {
    PadShortcut* best = nullptr;
    Button* target = nullptr;
    for (PadShortcut* s : world_.findComponents<PadShortcut>()) {
        PadButton named;
        // padButtonNamed has to run before `named` is compared, since it fills it in; a shortcut
        // whose name it rejects is skipped.
        if (!s->isActiveAndEnabled() || !padButtonNamed(s->button, named) || named != pad) continue;
        Button* b = s->gameObject().getComponent<Button>();
        if (!b || !takesTap(*b)) continue;
        // Only shortcuts that passed takesTap are compared, so one enabled later but covered does
        // not block an earlier one that can be pressed.
        if (!best || s->enabledOrder() > best->enabledOrder()) {
            best = s;
            target = b;
        }
    }
    return target && target->click();
}

void PadNavigation::moveFocus(Vec2 dir) {
    std::vector<Button*> candidates;
    for (Button* b : world_.findComponents<Button>())
        if (takesTap(*b)) candidates.push_back(b);
    if (candidates.empty()) {
        focused_ = nullptr;
        return;
    }
    // Needs no null check: takesTap has already turned away buttons without a RectTransform.
    auto centerOf = [](Button* b) {
        return b->gameObject().getComponent<RectTransform>()->screenRect().center();
    };
    Button* from = focused_.get();
    Button* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    if (!from) {
        // The first press shows the focus where the eye is: nearest the middle.
        Vec2 middle{0, 0};
        if (const Input* in = world_.get<Input>()) middle = in->screenSize() * 0.5f;
        for (Button* b : candidates)
            if (float d = (centerOf(b) - middle).length(); d < bestScore) {
                bestScore = d;
                best = b;
            }
    } else {
        Vec2 origin = centerOf(from);
        for (Button* b : candidates) {
            if (b == from) continue;
            Vec2 d = centerOf(b) - origin;
            // `along` is the distance in the pressed direction, `across` the distance off that
            // line. Pressing right, a button 100 right and 30 down scores 100 + 4 * 30 = 220 and
            // loses to one 200 right in line, which scores 200. One 100 right and 250 down is left
            // out, as 250 exceeds twice 100.
            float along = d.x * dir.x + d.y * dir.y;
            float across = std::fabs(d.x * dir.y - d.y * dir.x);
            // Only controls that lie that way; one in line beats a nearer one off to the
            // side, as a row or a column of buttons reads.
            if (along <= 1 || across > along * 2) continue;
            if (float score = along + across * 4; score < bestScore) {
                bestScore = score;
                best = b;
            }
        }
        // Nothing lies that way, so the focus stays put and does not wrap round.
        if (!best) best = from;
    }
    focused_ = best;
}

}  // namespace engine
