#pragma once
// Layout groups place their active children instead of the children's own anchors:
//  - VerticalLayoutGroup: a column from the top, each child as tall as its sizeDelta.y
//    (or `childHeight` when set) and as wide as the group (less padding);
//  - GridLayoutGroup: cells of `cellSize` from the top-left, `columns` per row (0: as
//    many as fit).
// With fitContent the group's own height follows its children (a scrolling list's
// content).
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/type_builder.h"
#include "engine/render/rect.h"
#include "engine/ui/padding.h"

namespace engine {

class LayoutGroup : public Component {
  public:
    Padding padding;
    float spacing = 0;
    bool fitContent = false;

    // Rectangles (in the group's own frame, y up from its bottom-left) for `count`
    // children whose own heights are given, inside a group of `size`.
    virtual std::vector<Rect> arrange(Vec2 size, const std::vector<Vec2>& childSizes) const = 0;
    // The height the children need.
    virtual float contentHeight(Vec2 size, const std::vector<Vec2>& childSizes) const = 0;
};

class VerticalLayoutGroup : public LayoutGroup {
  public:
    float childHeight = 0;  // 0: each child's own height

    std::vector<Rect> arrange(Vec2 size, const std::vector<Vec2>& childSizes) const override;
    float contentHeight(Vec2 size, const std::vector<Vec2>& childSizes) const override;

    static void describe(TypeBuilder<VerticalLayoutGroup>& t);
};

class GridLayoutGroup : public LayoutGroup {
  public:
    Vec2 cellSize{100, 100};
    Vec2 cellSpacing{0, 0};
    int columns = 0;

    int columnsFor(float width) const;
    std::vector<Rect> arrange(Vec2 size, const std::vector<Vec2>& childSizes) const override;
    float contentHeight(Vec2 size, const std::vector<Vec2>& childSizes) const override;

    static void describe(TypeBuilder<GridLayoutGroup>& t);
};

}  // namespace engine
