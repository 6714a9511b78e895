/*
 * Turns the ads' overlay state into UI objects. build() creates the strips and the full-screen
 * card once, all hidden; after that sync() only switches them on and off and rewrites three texts.
 * Nothing is created until a state first has something to show. The file-local helpers carry
 * layout and styling, and button presses go back to AdServices, whose changed state reaches the
 * screen through a later sync().
 */
#include "services/ads/ad_overlay.h"

#include <cmath>
#include <string>

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace services::ads {

namespace {

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::Vec2;

// Smart banners span the screen; the network picks a phone-sized height.
constexpr float kBannerHeight = 64;

// Anchors are fractions of the parent's rectangle, with y 0 at the bottom. Where an axis has two
// different anchors, size is added to the stretched span, so 0 means exactly as large as the
// parent; where they are equal, size is the extent itself.
GameObject* element(engine::World& w, const char* name, GameObject* parent, Vec2 anchorMin,
                    Vec2 anchorMax, Vec2 size, Vec2 position = {0, 0}, Vec2 pivot = {0.5f, 0.5f}) {
    GameObject* o = w.createObject(name, parent);
    auto* rt = o->addComponent<RectTransform>();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->sizeDelta = size;
    rt->anchoredPosition = position;
    rt->pivot = pivot;
    return o;
}

engine::Image* image(GameObject* o, Color c) {
    auto* img = o->addComponent<engine::Image>();
    img->color = c;
    return img;
}

engine::Text* text(GameObject* o, const std::string& s, int size, engine::TextAnchor align,
                   Color c = Color::white(), bool bold = false) {
    auto* t = o->addComponent<engine::Text>();
    t->text = s;
    t->fontSize = size;
    t->alignment = align;
    t->color = c;
    t->bold = bold;
    // Labels take no touches, so a button's own image under its label receives them.
    t->raycastTarget = false;
    return t;
}

struct Placement {
    Vec2 anchor;  // where the strip hangs
    engine::TextAnchor align;
};

// build() takes only y from the anchor, because strips span the full width. Left and right show in
// the text alignment alone: TopLeft gives y 1 and a left-aligned label.
Placement placement(AdPosition p) {
    using A = engine::TextAnchor;
    switch (p) {
        case AdPosition::Bottom:
            return {{0.5f, 0}, A::MiddleCenter};
        case AdPosition::BottomLeft:
            return {{0, 0}, A::MiddleLeft};
        case AdPosition::BottomRight:
            return {{1, 0}, A::MiddleRight};
        case AdPosition::Center:
            return {{0.5f, 0.5f}, A::MiddleCenter};
        case AdPosition::Top:
            return {{0.5f, 1}, A::MiddleCenter};
        case AdPosition::TopLeft:
            return {{0, 1}, A::MiddleLeft};
        case AdPosition::TopRight:
            return {{1, 1}, A::MiddleRight};
    }
    // Reached only by a value outside the enumerators.
    return {{0.5f, 0}, A::MiddleCenter};
}

}  // namespace

// Returns false before creating anything if the canvas type is unregistered or no scene is active,
// so sync() can try again on its next call.
bool AdOverlay::build(AdServices& services) {
    engine::World& w = world_;
    if (!w.registry().find(typeid(engine::Canvas)) || !w.activeScene()) return false;
    GameObject* root = w.createObject("AdOverlay");
    w.markPersistent(root);
    auto* canvas = root->addComponent<engine::Canvas>();
    canvas->sortingOrder = kSortingOrder;
    root->addComponent<RectTransform>()->stretch();
    // From here on sync() takes the overlay as built.
    root_ = root;

    for (int i = 0; i < kPositions; ++i) {
        auto pos = static_cast<AdPosition>(i);
        Placement pl = placement(pos);
        std::string name = std::string("Banner") + adPositionName(pos);
        // The pivot's y equals the anchor's, which keeps the strip on screen: at y 0 it rises 64
        // units from the bottom edge, at y 1 it hangs 64 from the top, and at 0.5 it extends 32
        // each way.
        GameObject* strip = element(w, name.c_str(), root, {0, pl.anchor.y}, {1, pl.anchor.y},
                                    {0, kBannerHeight}, {0, 0}, {0.5f, pl.anchor.y});
        image(strip, Color{0.11f, 0.12f, 0.16f, 0.96f});
        // The accent line goes on the side facing the middle of the screen: a top strip (y 1) gets
        // it at its bottom, a bottom strip at its top. Center, at 0.5, also gets it at the top.
        GameObject* edge = element(w, "Edge", strip, {0, pl.anchor.y > 0.5f ? 0.f : 1.f},
                                   {1, pl.anchor.y > 0.5f ? 0.f : 1.f}, {0, 3});
        image(edge, Color{1.0f, 0.62f, 0.18f, 1})->raycastTarget = false;
        // Stretched to the strip but 40 units narrower, which leaves a margin of 20 at each end.
        GameObject* label = element(w, "Text", strip, {0, 0}, {1, 1}, {-40, 0});
        text(label, "Advertisement  \xC2\xB7  your ad could be here", 24, pl.align,
             Color{0.92f, 0.92f, 0.95f, 1});
        GameObject* tag = element(w, "AdTag", strip, {0, 1}, {0, 1}, {48, 24}, {8, -4}, {0, 1});
        image(tag, Color{1.0f, 0.78f, 0.2f, 1})->raycastTarget = false;
        text(element(w, "Text", tag, {0, 0}, {1, 1}, {0, 0}), "AD", 18,
             engine::TextAnchor::MiddleCenter, Color{0.1f, 0.1f, 0.1f, 1}, true);
        strip->setActive(false);
        // sync() looks strips up by the same enum value, so the enumerators must run from 0 to
        // TopRight without gaps.
        banners_[i] = strip;
    }

    GameObject* full = element(w, "FullScreenAd", root, {0, 0}, {1, 1}, {0, 0});
    image(full, Color{0.05f, 0.05f, 0.09f, 0.98f});  // takes every touch under it
    GameObject* card = element(w, "Card", full, {0.5f, 0.5f}, {0.5f, 0.5f}, {760, 420});
    image(card, Color{0.17f, 0.18f, 0.27f, 1})->raycastTarget = false;
    // Starts empty; sync() fills it from the shown ad.
    title_ = text(element(w, "Title", card, {0, 1}, {1, 1}, {0, 80}, {0, -50}), "", 44,
                  engine::TextAnchor::MiddleCenter, Color::white(), true);
    text(element(w, "Body", card, {0, 0.5f}, {1, 0.5f}, {-80, 140}, {0, 10}),
         "A stand-in for an advertiser's video.\nThe game goes on when it ends.", 24,
         engine::TextAnchor::MiddleCenter, Color{0.8f, 0.82f, 0.9f, 1});
    countdown_ = text(element(w, "Countdown", card, {0, 0}, {1, 0}, {0, 70}, {0, 60}), "", 32,
                      engine::TextAnchor::MiddleCenter, Color{1.0f, 0.78f, 0.3f, 1}, true);

    // Anchor and pivot are both the top right corner, so the offset is the gap to the screen's
    // edges.
    GameObject* close =
        element(w, "CloseButton", full, {1, 1}, {1, 1}, {170, 64}, {-24, -24}, {1, 1});
    image(close, Color{1, 1, 1, 0.16f});
    auto* closeBtn = close->addComponent<engine::Button>();
    // A press only sets a flag; the ad ends in the runtime's next step and a later sync() hides
    // the card. The listener holds the services by reference, so they must outlive its use.
    closeBtn->onClick.addListener([&services] { services.closeShownAd(); });
    closeLabel_ = text(element(w, "Text", close, {0, 0}, {1, 1}, {0, 0}), "Close  X", 24,
                       engine::TextAnchor::MiddleCenter, Color::white(), true);

    // Hangs below the card: centred 40 units under its bottom edge and 56 high, it starts 12 units
    // beneath it.
    GameObject* learn =
        element(w, "LearnMoreButton", card, {0.5f, 0}, {0.5f, 0}, {260, 56}, {0, -40});
    image(learn, Color{1.0f, 0.62f, 0.18f, 1});
    learn->addComponent<engine::Button>()->onClick.addListener(
        [&services] { services.clickShownAd(); });
    text(element(w, "Text", learn, {0, 0}, {1, 1}, {0, 0}), "Learn more", 24,
         engine::TextAnchor::MiddleCenter, Color{0.12f, 0.08f, 0.04f, 1}, true);
    full->setActive(false);
    fullScreen_ = full;
    return true;
}

void AdOverlay::sync(const OverlayState& state, AdServices& services) {
    // With nothing built and nothing to show there is no work. Once built, an empty state must go
    // on, to hide what was visible.
    if (!root_ && state.banners.empty() && !state.fullScreen) return;
    if (!root_ && !build(services)) return;
    // Banners sharing a position share one strip, so it stays on while at least one of them is
    // visible.
    bool shown[kPositions] = {};
    for (const auto& b : state.banners)
        shown[static_cast<int>(b.position)] = true;
    for (int i = 0; i < kPositions; ++i)
        if (banners_[i] && banners_[i]->activeSelf() != shown[i]) banners_[i]->setActive(shown[i]);

    if (!fullScreen_) return;
    const auto& f = state.fullScreen;
    if (fullScreen_->activeSelf() != f.has_value()) fullScreen_->setActive(f.has_value());
    if (!f) return;
    // Rounded up, so 4.2 seconds reads 5 and 0 appears only when no time is left.
    int left = static_cast<int>(std::ceil(f->secondsLeft));
    if (title_) title_->text = f->title;
    if (countdown_)
        countdown_->text = (f->rewarded ? "Reward in " : "Ends in ") + std::to_string(left) + " s";
    if (closeLabel_) closeLabel_->text = f->rewarded ? "Skip  X" : "Close  X";
}

}  // namespace services::ads
