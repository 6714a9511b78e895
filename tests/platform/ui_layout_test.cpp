// UI layout: anchors, pivots and sizes against the 1280x720 reference, scaled to the
// window; transform scale and offsets; layout groups; scrolling lists.
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_system.h"
#include "tests/platform/fixture.h"

using namespace platform_tests;
using engine::Rect;

namespace {

// Compares edge by edge, so a failure names the one that is off. The 0.01 margin absorbs rounding
// from scaled layouts such as 0.5625.
void expectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 0.01f);
    EXPECT_NEAR(r.y, y, 0.01f);
    EXPECT_NEAR(r.width, w, 0.01f);
    EXPECT_NEAR(r.height, h, 0.01f);
}

struct Layout : ::testing::Test {
    EngineWorld w;
    // Lays out the whole UI before reading, so changes to transforms, screen size or match mode
    // made since the last call show in the result. The path must name an element with a
    // RectTransform, as the pointer is used unchecked.
    Rect rectOf(const std::string& path) {
        w.world().get<engine::UiSystem>()->layout();
        return w.get<engine::RectTransform>(path)->screenRect();
    }
    // Only records the new size; the rectangles follow at the next rectOf.
    void screen(float width, float height) {
        w.world().get<engine::Input>()->setScreenSize({width, height});
    }
};

}  // namespace

TEST_F(Layout, AnchorsPivotsAndSizesAtTheReferenceSize) {
    ASSERT_TRUE(
        w.scene(canvas("C", box("Center", 0, 0, 100, 50) + "," +
                                R"({"name": "TopRight", "components": [{"type": "RectTransform",
                "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
                "anchoredPosition": [-10, -20], "sizeDelta": [100, 40]}]},
               {"name": "Stretch", "components": [{"type": "RectTransform",
                "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-20, -40]}]},
               {"name": "BottomBar", "components": [{"type": "RectTransform",
                "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0],
                "sizeDelta": [0, 80]}]})")));
    // Anchors and offsets count y upward, while the resulting rectangles count it downward from
    // the top left. The centre is (640, 360), so a 100x50 box starts at 640 - 50 and 360 - 25.
    expectRect(rectOf("C/Center"), 590, 335, 100, 50);
    // Pivot and anchor are both the top right corner: the right edge is 1280 - 10 = 1270, the left
    // one 1170, and the top edge lies 20 below the window's top.
    expectRect(rectOf("C/TopRight"), 1170, 20, 100, 40);
    // With the anchors apart, sizeDelta is added to the parent's size: 1280 - 20 by 720 - 40,
    // centred.
    expectRect(rectOf("C/Stretch"), 10, 20, 1260, 680);
    expectRect(rectOf("C/BottomBar"), 0, 640, 1280, 80);
}

TEST_F(Layout, ScalesWithTheWindowAndKeepsCornersInPlace) {
    ASSERT_TRUE(w.scene(
        canvas("C", box("Center", 0, 0, 100, 50) + "," + R"({"name": "TopRight", "components": [
            {"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1],
             "pivot": [1, 1], "sizeDelta": [100, 100]}]})")));
    // Twice the reference both ways, so sizes double and the box stays centred: 1280 - 100 and 720
    // - 50.
    screen(2560, 1440);
    expectRect(rectOf("C/Center"), 1180, 670, 200, 100);
    // Another shape: the whole reference still fits, so the canvas grows along the window's
    // longer side, and corners stay in their corners.
    screen(1280, 1024);
    expectRect(rectOf("C/TopRight"), 1180, 0, 100, 100);
    screen(720, 1280);
    // The smaller ratio wins: 720 / 1280 = 0.5625 against 1280 / 720 = 1.78. The corner box
    // shrinks to 56.25 and starts at 663.75.
    expectRect(rectOf("C/TopRight"), 720 - 100 * 0.5625f, 0, 100 * 0.5625f, 100 * 0.5625f);
    expectRect(rectOf("C/Center"), 360 - 50 * 0.5625f, 640 - 25 * 0.5625f, 100 * 0.5625f,
               50 * 0.5625f);
    // Matching a mix of width and height instead: the geometric mean of the two ratios.
    w.get<engine::Canvas>("C")->screenMatchMode = engine::ScreenMatchMode::MatchWidthOrHeight;
    screen(1280, 1024);
    // The width ratio is 1 and the height ratio 1.422, so the scale is about 1.193, between the
    // two.
    float s = std::sqrt(1024.0f / 720.0f);
    expectRect(rectOf("C/TopRight"), 1280 - 100 * s, 0, 100 * s, 100 * s);
}

TEST_F(Layout, TransformScaleAndOffsetsApplyAroundThePivot) {
    ASSERT_TRUE(
        w.scene(canvas("C", box("Parent", 0, 0, 200, 200, "", box("Child", 50, 0, 10, 10)))));
    w.at("C/Parent")->transform().setLocalScale({2, 2, 1});
    // The parent grows about its central pivot, from 200 to 400 wide, so its left edge goes to 640
    // - 200.
    expectRect(rectOf("C/Parent"), 440, 160, 400, 400);
    // The child inherits the scale in its offset as well as its size: its centre is 640 + 50 * 2 =
    // 740, and half of 20 puts the left edge at 730.
    expectRect(rectOf("C/Parent/Child"), 730, 350, 20, 20);
    // A position tween moves the element by its transform's local position (y up).
    w.at("C/Parent")->transform().setLocalScale({1, 1, 1});
    // Unscaled, the parent starts at (540, 260); 30 to the right and 40 up gives (570, 220).
    w.at("C/Parent")->transform().setLocalPosition({30, 40, 0});
    expectRect(rectOf("C/Parent"), 570, 220, 200, 200);
}

TEST_F(Layout, VerticalAndGridGroupsPlaceTheirChildren) {
    // The rows have no width of their own, which shows that the group sets it. Hidden is so tall
    // that counting it by mistake would push C far down.
    std::string rows = box("A", 0, 0, 0, 40) + "," + box("B", 0, 0, 0, 60) + "," +
                       box("Hidden", 0, 0, 0, 500) + "," + box("C", 0, 0, 0, 30);
    std::string list = R"({"name": "List", "components": [
        {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
         "sizeDelta": [300, 10]},
        {"type": "VerticalLayoutGroup", "spacing": 10, "fitContent": true,
         "padding": {"top": 5, "left": 8, "right": 2}}], "children": [)" +
                       rows + "]}";
    std::string cells;
    for (int i = 0; i < 5; ++i)
        cells += (i ? "," : "") + box("Cell" + std::to_string(i), 0, 0, 1, 1);
    // The cells ask for 1x1, so any other size comes from cellSize.
    std::string grid = R"({"name": "Grid", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
         "sizeDelta": [330, 200]},
        {"type": "GridLayoutGroup", "cellSize": [100, 50], "cellSpacing": [10, 10]}],
        "children": [)" +
                       cells + "]}";
    ASSERT_TRUE(w.scene(canvas("C", list + "," + grid)));
    w.at("C/List/Hidden")->setActive(false);
    // Width is the list's 300 less the side padding, 8 + 2. Each row starts where the last one
    // ended plus the spacing: 5, then 5 + 40 + 10 = 55, then 55 + 60 + 10 = 125, with the inactive
    // row taking neither height nor gap.
    expectRect(rectOf("C/List/A"), 8, 5, 290, 40);
    expectRect(rectOf("C/List/B"), 8, 55, 290, 60);
    expectRect(rectOf("C/List/C"), 8, 125, 290, 30);
    // The list fits its content: padding, three rows and two gaps.
    EXPECT_NEAR(rectOf("C/List").height, 5 + 40 + 10 + 60 + 10 + 30, 0.01f);
    // Three 100-wide cells fit in 330 with 10 between; the fourth starts the second row.
    expectRect(rectOf("C/Grid/Cell0"), 0, 520, 100, 50);
    // The grid is 200 tall at the window's bottom, so its top is at 520. The third cell starts at
    // 2 * (100 + 10) = 220 and ends at 320; a fourth would end at 430, past the 330 available, so
    // it drops to 520 + 50 + 10.
    expectRect(rectOf("C/Grid/Cell2"), 220, 520, 100, 50);
    expectRect(rectOf("C/Grid/Cell3"), 0, 580, 100, 50);
}

TEST_F(Layout, ScrollListsMoveTheirContentWithinItsRange) {
    std::string rows;
    for (int i = 0; i < 10; ++i)
        rows += (i ? "," : "") + box("Row" + std::to_string(i), 0, 0, 0, 50);
    ASSERT_TRUE(w.scene(canvas("C", R"({"name": "View", "components": [
        {"type": "RectTransform", "sizeDelta": [300, 200]},
        {"type": "Image", "color": [0, 0, 0, 0.2]},
        {"type": "ScrollRect", "content": "C/View/Content"}], "children": [
        {"name": "Content", "components": [
            {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1],
             "pivot": [0.5, 1], "sizeDelta": [0, 0]},
            {"type": "VerticalLayoutGroup", "fitContent": true}], "children": [)" +
                                        rows + "]}]}")));
    auto* scroll = w.get<engine::ScrollRect>("C/View");
    // Called for its layout, not its result: the content's height starts at 0 and becomes 500 when
    // the group fits it to ten rows of 50.
    rectOf("C/View");
    // What can scroll is the content beyond the view: 500 - 200. Position 1 is the top of the list
    // and 0 its end.
    EXPECT_FLOAT_EQ(scroll->scrollRange(), 300);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
    scroll->setVerticalNormalizedPosition(0);
    // At the end the content has moved up by 300, so the last row's lower edge meets the view's.
    EXPECT_NEAR(rectOf("C/View/Content/Row9").yMax(), rectOf("C/View").yMax(), 0.01f);
    // Dragging past the end stops at the end; back up by a finger moving down.
    scroll->onPointerDrag({1, {}, {0, -1000}, {}});
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0);
    // Half of the 300 range, hence 0.5. The result also shows that the excess of the earlier drag
    // was dropped, not stored up to be undone first.
    scroll->onPointerDrag({1, {}, {0, 150}, {}});
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.5f);
}

TEST_F(Layout, SlicedImagesKeepTheirCornersAtAnySize) {
    auto& store = w.world().assets();
    auto tex =
        store.put<engine::Texture>("t", engine::Texture::solid(engine::Color::white(), 30, 30));
    // The sprite covers the whole 30x30 texture, so the 10-pixel borders set below cut it into
    // equal thirds.
    auto sprite = std::make_unique<engine::Sprite>();
    sprite->texture = tex;
    store.put<engine::Sprite>("rounded", std::move(sprite));
    ASSERT_TRUE(
        w.scene(canvas("C", box("Big", 0, 0, 200, 100) + "," + box("Tiny", 300, 0, 10, 10))));
    for (const char* name : {"C/Big", "C/Tiny"}) {
        auto* img = w.at(name)->addComponent<engine::Image>();
        img->sprite = store.load<engine::Sprite>("rounded");
        img->type = engine::ImageType::Sliced;
        img->border = {10, 10, 10, 10};
    }
    const auto& items = w.world().get<engine::UiSystem>()->buildDrawList();
    ASSERT_EQ(items.size(), 9u + 4u);  // the tiny one has only its four corners
    // The big one: 10-pixel corners, a 180x80 middle showing the sprite's middle third.
    expectRect(items[0].rect, 540, 310, 10, 10);
    expectRect(items[4].rect, 550, 320, 180, 80);
    expectRect(items[4].uv, 1 / 3.0f, 1 / 3.0f, 1 / 3.0f, 1 / 3.0f);
    expectRect(items[8].rect, 730, 400, 10, 10);
    // Too small for its corners: they shrink together and nothing stretches.
    expectRect(items[9].rect, 935, 355, 5, 5);
    expectRect(items[12].rect, 940, 360, 5, 5);
}
