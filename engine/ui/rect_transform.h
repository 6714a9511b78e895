#pragma once
// The rectangle of a UI element, placed inside its parent's rectangle:
//  - anchorMin/anchorMax: the corners of the parent's rectangle it hangs from (0..1,
//    (0,0) is the parent's bottom-left corner, y goes up);
//  - sizeDelta: how much bigger than the distance between the anchors it is (its plain
//    size when both anchors are the same point);
//  - pivot: the point of the element (0..1) that anchoredPosition places, and that
//    scaling happens around;
//  - anchoredPosition: the pivot's offset from the anchor point, in reference units.
// The object's Transform adds on top: its local position (x, y) offsets the element and
// its local scale (x, y) scales it and its children around the pivot, so position and
// scale tweens work on UI as they do in the world.
//
// Layout runs as the UI is drawn and before every hit test; screenRect() gives the result
// in window pixels, origin at the top-left corner.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/type_builder.h"
#include "engine/render/rect.h"

namespace engine {

class RectTransform : public Component {
  public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 sizeDelta{100, 100};

    // Stretches over the whole parent.
    void stretch() {
        anchorMin = {0, 0};
        anchorMax = {1, 1};
        sizeDelta = {0, 0};
        anchoredPosition = {0, 0};
    }

    // Last layout's result: the rectangle in window pixels (top-left origin), the rectangle
    // in its own canvas's reference units (bottom-left origin, before scaling by
    // transforms), and the pixels per unit it was drawn with.
    Rect screenRect() const { return screen_; }
    Rect rect() const { return local_; }
    float pixelScale() const { return pixelScale_; }

    static void describe(TypeBuilder<RectTransform>& t);

  private:
    friend class UiSystem;
    Rect screen_;
    Rect local_;
    float pixelScale_ = 1;
};

}  // namespace engine
