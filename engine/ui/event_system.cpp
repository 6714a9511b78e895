/*
 * Routes touches to controls through one record per pointer id. beginFrame() feeds each touch to
 * down(), move() or up(); down() chooses the control, move() may hand the pointer to a scrolling
 * ancestor, and up() releases it. A record pairs a Ref, which goes empty when the control is
 * destroyed, with a raw pointer to the same control, so the Ref must be tested before the raw
 * pointer is used.
 */
#include "engine/ui/event_system.h"

#include <utility>

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {

// The nearest switched-on handler at or above `from` that takes drags (a scrolling list).
std::pair<Component*, PointerHandler*> dragTaker(GameObject* from) {
    // A null start skips the loop and gives a pair of nulls. Both views of the component are
    // returned: one for the Ref, one for the calls.
    for (GameObject* o = from; o; o = o->parent())
        for (const auto& c : o->components()) {
            auto* h = dynamic_cast<PointerHandler*>(c.get());
            if (h && h->takesDrags() && c->isActiveAndEnabled()) return {c.get(), h};
        }
    return {nullptr, nullptr};
}

}  // namespace

EventSystem::EventSystem(World& world) : world_(world) {}

void EventSystem::setFocus(InputField* field) {
    InputField* old = focused_.get();
    // Replaced before the old field is deactivated, so that its deactivate() finds it no longer
    // has the focus and leaves the new field in place.
    focused_ = field;
    if (old && old != field) old->deactivate();
}

void EventSystem::down(int id, Vec2 p) {
    auto* ui = world_.get<UiSystem>();
    if (!ui) return;
    UiHit hit = ui->raycast(p);
    Pressed st;
    st.pressPosition = st.last = p;
    // Recorded even if the control refuses the press, so a plain panel still claims the touch.
    st.overUi = hit.graphic != nullptr;
    // Keeps tap() from reporting the control of an earlier press.
    lastActed_.clear();
    // A tap anywhere but on the focused field ends its entry.
    if (InputField* f = focused_.get(); f && hit.handler != f) f->deactivate();
    if (hit.pointer) {
        PointerEvent e{id, p, {}, p};
        if (hit.pointer->onPointerDown(e)) {
            st.handler = hit.handler;
            st.pointer = hit.pointer;
        }
    }
    // Stored even without a handler, because isPointerOverUi() looks the touch up here.
    pressed_[id] = st;
}

void EventSystem::move(int id, Vec2 p) {
    auto it = pressed_.find(id);
    if (it == pressed_.end()) return;
    Pressed& st = it->second;
    Vec2 delta = p - st.last;
    st.last = p;
    if (!st.handler || !st.pointer) return;
    // Measured from the press, not the last move: (100,100) to (106,108) is exactly 10 and starts
    // a drag. The flag then stays set, so the handover is tried once per press.
    if (!st.dragging && (p - st.pressPosition).length() >= kDragThreshold) {
        st.dragging = true;
        // A drag that starts on a button in a scrolling list moves the list.
        if (!st.pointer->takesDrags()) {
            if (auto [list, h] = dragTaker(st.handler->gameObject().parent()); h) {
                // Released as not over, so the button drops its pressed look without clicking. The
                // list then gets a press at the original position, as if it had been touched
                // first.
                st.pointer->onPointerUp({id, p, delta, st.pressPosition}, false);
                st.handler = list;
                st.pointer = h;
                h->onPointerDown({id, st.pressPosition, {}, st.pressPosition});
            }
        }
    }
    // Also sent below the threshold. The Ref is tested again because the handover calls may have
    // destroyed the control.
    if (st.handler) st.pointer->onPointerDrag({id, p, delta, st.pressPosition});
}

void EventSystem::up(int id, Vec2 p) {
    auto it = pressed_.find(id);
    if (it == pressed_.end()) return;
    // Copied and erased first, so the pointer no longer counts as held while the control's release
    // code runs.
    Pressed st = it->second;
    pressed_.erase(it);
    if (!st.handler || !st.pointer) return;
    bool over = false;
    // Compares handlers, not graphics, so a release over another graphic of the same control still
    // counts.
    if (auto* ui = world_.get<UiSystem>()) over = ui->raycast(p).handler == st.handler.get();
    if (!st.handler) return;  // gone during the hit test's layout
    // Named before it acts: a click may change the scene and take the control with it.
    std::string path = over ? st.handler->gameObject().path() : std::string();
    st.pointer->onPointerUp({id, p, p - st.last, st.pressPosition}, over);
    lastActed_ = std::move(path);
}

void EventSystem::beginFrame() {
    auto* in = world_.get<Input>();
    if (!in) return;
    for (const Touch& t : in->touches()) {
        switch (t.phase) {
            case TouchPhase::Began:
                down(t.id, t.position);
                break;
            case TouchPhase::Moved:
                move(t.id, t.position);
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                // The final position goes through move() first so that the last stretch reaches a
                // drag; up() then sees a zero delta.
                move(t.id, t.position);
                up(t.id, t.position);
                break;
            case TouchPhase::Stationary:
                break;
        }
    }
    // Touches that vanished without an end (the window lost them) let go.
    for (auto it = pressed_.begin(); it != pressed_.end();) {
        // Synthetic ids don't come from the input's touches, so their absence there must not end
        // them.
        bool live = it->first >= kSyntheticPointer;
        for (const Touch& t : in->touches())
            if (t.id == it->first) live = true;
        if (!live && it->second.handler) it->second.pointer->onPointerUp({it->first}, false);
        it = live ? std::next(it) : pressed_.erase(it);
    }
    if (hover_) updateHover();
}

void EventSystem::updateHover() {
    auto* in = world_.get<Input>();
    auto* ui = world_.get<UiSystem>();
    if (!in || !ui) return;
    UiHit hit = ui->raycast(in->mousePosition());
    // A null or non-selectable handler casts to null, which clears the old highlight below.
    Selectable* now = dynamic_cast<Selectable*>(hit.handler);
    Selectable* old = hovered_.get();
    if (old == now) return;
    if (old) old->setHovered(false);
    if (now) now->setHovered(true);
    hovered_ = now;
}

std::string EventSystem::tap(Vec2 p) {
    // A fresh id per tap, 1048576 and then 1048577, keeps it apart from real touches.
    int id = kSyntheticPointer + nextSynthetic_++;
    down(id, p);
    up(id, p);
    return lastActed_;
}

void EventSystem::scroll(Vec2 p, float steps) {
    auto* ui = world_.get<UiSystem>();
    if (!ui) return;
    // Searches upward from the graphic that was hit, so the wheel works over a list's rows too.
    if (PointerHandler* list = dragTaker(ui->raycast(p).graphic).second) list->onScroll(steps);
}

Vec2 EventSystem::screenCenterOf(GameObject& object) {
    // Brings the rectangles up to date before one is read. An object without a RectTransform gives
    // (0,0).
    if (auto* ui = world_.get<UiSystem>()) ui->layout();
    auto* rt = object.getComponent<RectTransform>();
    return rt ? rt->screenRect().center() : Vec2{};
}

bool EventSystem::isPointerOverUi(int touchId) const {
    auto it = pressed_.find(touchId);
    return it != pressed_.end() && it->second.overUi;
}

}  // namespace engine
