/*
 * Works out where the children of a column or a grid go and how much height they need, purely from
 * sizes passed in; no scene object is read or moved. arrange and contentHeight have to step
 * through heights, gaps and padding in the same way, or a group fitted to its content would cut
 * off or overshoot its children. The grid gets its column count in both from columnsFor.
 */
#include "engine/ui/layout_group.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Positions are in the group's frame, y up from its bottom edge; children go from the top.
std::vector<Rect> VerticalLayoutGroup::arrange(Vec2 size, const std::vector<Vec2>& kids) const {
    std::vector<Rect> out;
    float y = size.y - padding.top;
    // Padding wider than the group gives zero width, not a negative one.
    float w = std::max(0.0f, size.x - padding.left - padding.right);
    for (Vec2 k : kids) {
        // y is the top edge of the next child, while a Rect is stored by its bottom edge. With
        // height 100, top padding 10, childHeight 20 and spacing 5, the bottoms land at 70 and
        // then 45.
        float h = childHeight > 0 ? childHeight : k.y;
        out.push_back({padding.left, y - h, w, h});
        y -= h + spacing;
    }
    return out;
}

float VerticalLayoutGroup::contentHeight(Vec2, const std::vector<Vec2>& kids) const {
    float h = padding.top + padding.bottom;
    // Spacing counts only between children, so the first adds none: two children of 20 with
    // spacing 5 add 45. An empty list needs just the padding.
    for (size_t i = 0; i < kids.size(); ++i)
        h += (childHeight > 0 ? childHeight : kids[i].y) + (i ? spacing : 0);
    return h;
}

void VerticalLayoutGroup::describe(TypeBuilder<VerticalLayoutGroup>& t) {
    t.field("padding", &LayoutGroup::padding)
        .field("spacing", &LayoutGroup::spacing)
        .field("fitContent", &LayoutGroup::fitContent)
        .field("childHeight", &VerticalLayoutGroup::childHeight);
}

int GridLayoutGroup::columnsFor(float width) const {
    if (columns > 0) return columns;
    // One extra gap is added because n cells have only n - 1 gaps. Width 320 without padding,
    // cells of 100 and gaps of 10 give 330 / 110 = 3 columns; without the extra gap it would be 2.
    // The minimum of 1 keeps the divisions by the column count valid in a narrow group.
    float inner = width - padding.left - padding.right + cellSpacing.x;
    return std::max(1, static_cast<int>(std::floor(inner / (cellSize.x + cellSpacing.x))));
}

std::vector<Rect> GridLayoutGroup::arrange(Vec2 size, const std::vector<Vec2>& kids) const {
    std::vector<Rect> out;
    int cols = columnsFor(size.x);
    for (size_t i = 0; i < kids.size(); ++i) {
        int col = static_cast<int>(i) % cols, row = static_cast<int>(i) / cols;
        float x = padding.left + static_cast<float>(col) * (cellSize.x + cellSpacing.x);
        float top = size.y - padding.top - static_cast<float>(row) * (cellSize.y + cellSpacing.y);
        out.push_back({x, top - cellSize.y, cellSize.x, cellSize.y});
    }
    return out;
}

float GridLayoutGroup::contentHeight(Vec2 size, const std::vector<Vec2>& kids) const {
    int cols = columnsFor(size.x);
    // Rounds up so a part-filled row counts: 7 children in 3 columns give (7 + 2) / 3 = 3 rows. No
    // children give 0 rows, where the max below stops the gap count going to -1.
    int rows = (static_cast<int>(kids.size()) + cols - 1) / cols;
    return padding.top + padding.bottom + static_cast<float>(rows) * cellSize.y +
           static_cast<float>(std::max(0, rows - 1)) * cellSpacing.y;
}

void GridLayoutGroup::describe(TypeBuilder<GridLayoutGroup>& t) {
    t.field("padding", &LayoutGroup::padding)
        .field("spacing", &LayoutGroup::spacing)
        .field("fitContent", &LayoutGroup::fitContent)
        .field("cellSize", &GridLayoutGroup::cellSize)
        .field("cellSpacing", &GridLayoutGroup::cellSpacing)
        .field("columns", &GridLayoutGroup::columns);
}

}  // namespace engine
