#pragma once
// A list that scrolls: this object's rectangle is the window onto `content` (a child
// RectTransform, usually with a VerticalLayoutGroup that fits its height). Dragging moves
// the content, also when the drag starts on a button in the list; the mouse wheel
// scrolls. Whatever lies outside this rectangle is not drawn and takes no touches.
// verticalNormalizedPosition: 1 is the top of the content, 0 the bottom.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/type_builder.h"
#include "engine/ui/pointer.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class ScrollRect : public Component, public PointerHandler {
  public:
    Ref<RectTransform> content;
    bool vertical = true;
    bool horizontal = false;
    float scrollSensitivity = 40;  // reference units per wheel step

    float verticalNormalizedPosition() const;
    void setVerticalNormalizedPosition(float v);
    // How far the content can move (content height minus view height), in units.
    float scrollRange() const;

    bool takesDrags() const override { return true; }
    bool onPointerDown(const PointerEvent&) override { return true; }
    void onPointerDrag(const PointerEvent& e) override;
    void onScroll(float amount) override;

    static void describe(TypeBuilder<ScrollRect>& t);

  private:
    void clampContent();
};

}  // namespace engine
