/*
 * Scrolls a list by changing the anchoredPosition of its content, which is the only scroll state
 * there is. Drags and wheel steps shift it and then clamp it, while the normalized position is
 * worked out from it on demand. The limits come from the rectangles of the last layout, so they
 * are only as fresh as that layout.
 */
#include "engine/ui/scroll_rect.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/ui_system.h"

namespace engine {

float ScrollRect::scrollRange() const {
    auto* view = gameObject().getComponent<RectTransform>();
    RectTransform* c = content.get();
    if (!view || !c) return 0;
    // Content 1000 high in a view of 400 can move 600; content shorter than the view gives 0, not
    // a negative range.
    return std::max(0.0f, c->rect().height - view->rect().height);
}

// The content hangs from the top of the view: anchoredPosition.y 0 shows its top, and it
// grows as the list scrolls down.
float ScrollRect::verticalNormalizedPosition() const {
    float range = scrollRange();
    RectTransform* c = content.get();
    // Content that fits entirely counts as being at the top, which also avoids dividing by zero.
    // With a range of 600, an offset of 150 gives 0.75.
    if (range <= 0 || !c) return 1;
    return 1 - std::clamp(c->anchoredPosition.y / range, 0.0f, 1.0f);
}

void ScrollRect::setVerticalNormalizedPosition(float v) {
    // Layout runs first because scrollRange reads its results; rows added since the last one would
    // otherwise be missed. With a range of 600, v = 0.25 then sets the offset to 450.
    if (auto* ui = world().get<UiSystem>()) ui->layout();
    RectTransform* c = content.get();
    if (!c) return;
    c->anchoredPosition.y = (1 - clamp01(v)) * scrollRange();
}

void ScrollRect::clampContent() {
    RectTransform* c = content.get();
    if (!c) return;
    float range = scrollRange();
    c->anchoredPosition.y = std::clamp(c->anchoredPosition.y, 0.0f, range);
}

void ScrollRect::onPointerDrag(const PointerEvent& e) {
    RectTransform* c = content.get();
    auto* view = gameObject().getComponent<RectTransform>();
    if (!c || !view) return;
    // Drag deltas are in window pixels, offsets in reference units: at scale 2, a 30 pixel drag
    // moves the content 15 units.
    float scale = view->pixelScale() > 0 ? view->pixelScale() : 1;
    // Screen y grows downward, the content's position upward: a finger moving up scrolls
    // the list up (towards its end).
    if (vertical) c->anchoredPosition.y -= e.delta.y / scale;
    if (horizontal) c->anchoredPosition.x += e.delta.x / scale;
    clampContent();
}

void ScrollRect::onScroll(float amount) {
    RectTransform* c = content.get();
    if (!c || !vertical) return;
    // A positive amount scrolls towards the top; at the default sensitivity of 40, one step moves
    // 40 units.
    c->anchoredPosition.y -= amount * scrollSensitivity;
    clampContent();
}

// The normalized position goes through its getter and setter, so writing it by name runs the
// layout and clamping too.
void ScrollRect::describe(TypeBuilder<ScrollRect>& t) {
    t.field("content", &ScrollRect::content)
        .field("vertical", &ScrollRect::vertical)
        .field("horizontal", &ScrollRect::horizontal)
        .field("scrollSensitivity", &ScrollRect::scrollSensitivity)
        .property<float>("verticalNormalizedPosition", &ScrollRect::verticalNormalizedPosition,
                         &ScrollRect::setVerticalNormalizedPosition);
}

}  // namespace engine
