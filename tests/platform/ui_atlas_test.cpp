// Where the UI's shared texture puts its pictures: side by side on shelves, never over
// each other, and nothing placed past its edge.
#include <gtest/gtest.h>

#include <vector>

#include "platform/sdl/ui_atlas.h"

TEST(ShelfPacker, PlacesSideBySideThenOnANewShelfAndRefusesWhatDoesNotFit) {
    platform::ShelfPacker p(100);
    struct Case {
        int w, h;
        bool fits;
        int x, y;
    } cases[] = {
        {40, 10, true, 0, 0},   {40, 30, true, 40, 0},  // the shelf is as tall as its tallest
        {30, 5, true, 0, 30},                           // 80 + 30 > 100: the next shelf
        {101, 1, false, 0, 0},                          // wider than the whole square
        {70, 20, true, 30, 30}, {10, 70, false, 0, 0},  // 50 + 70 > 100: no room above
        {10, 50, true, 0, 50},
    };
    std::vector<Case> placed;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        int x = -1, y = -1;
        ASSERT_EQ(p.place(c.w, c.h, x, y), c.fits);
        if (!c.fits) continue;
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
        EXPECT_LE(x + c.w, 100);
        EXPECT_LE(y + c.h, 100);
        for (const Case& o : placed)
            EXPECT_TRUE(x >= o.x + o.w || o.x >= x + c.w || y >= o.y + o.h || o.y >= y + c.h);
        placed.push_back({c.w, c.h, true, x, y});
    }
}
