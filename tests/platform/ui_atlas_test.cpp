// Where the UI's shared texture puts its pictures: side by side on shelves, never over
// each other, and nothing placed past its edge; and when it is full it grows with every
// picture's pixels kept, the CPU copies long gone.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/render/texture.h"
#include "platform/sdl/ui_atlas.h"
#include "tests/platform/gl_context.h"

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

TEST(ShelfPacker, GrowingKeepsWhatWasPlacedAndOpensRoomBesideAndAbove) {
    platform::ShelfPacker p(100);
    int x = -1, y = -1;
    ASSERT_TRUE(p.place(60, 60, x, y));
    ASSERT_FALSE(p.place(60, 60, x, y));  // no room right nor above
    p.grow(200);
    ASSERT_TRUE(p.place(60, 60, x, y));
    EXPECT_GE(y, 60);  // clear of the first block
    ASSERT_TRUE(p.place(130, 60, x, y));
    EXPECT_LE(x + 130, 200);
}

TEST(UiAtlas, GrowsWhenFullAndKeepsEveryPicturesPixels) {
    testing_support::GlContext ctx;
    ASSERT_TRUE(ctx.gl) << SDL_GetError();
    platform::UiAtlas atlas;
    // Pictures of the largest size the atlas takes, each a gradient of its own so a picture
    // copied to the wrong place or lost shows.
    constexpr int kSide = platform::UiAtlas::kLargest;
    auto colour = [](int i, int x, int y) {
        return std::vector<uint8_t>{static_cast<uint8_t>(x / 2), static_cast<uint8_t>(y / 2),
                                    static_cast<uint8_t>(40 * i), 255};
    };
    std::vector<std::unique_ptr<engine::Texture>> pictures;
    for (int i = 0; i < 6; ++i) {
        std::vector<uint8_t> px;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                auto c = colour(i, x, y);
                px.insert(px.end(), c.begin(), c.end());
            }
        pictures.push_back(std::make_unique<engine::Texture>(kSide, kSide, std::move(px)));
    }
    std::vector<GLuint> seen;
    for (const auto& p : pictures) {
        engine::Rect uv;
        ASSERT_TRUE(atlas.map(*p, {0, 0, 1, 1}, uv));
        // What the GPU holds is enough: the next frames draw it without the CPU copy.
        p->releasePixels();
        if (seen.empty() || seen.back() != atlas.texture()) seen.push_back(atlas.texture());
    }
    EXPECT_EQ(atlas.size(), platform::UiAtlas::kMax);
    EXPECT_GT(seen.size(), 1u) << "six of the largest pictures fit the first size";
    atlas.endFrame();

    int side = atlas.size();
    std::vector<uint8_t> all(static_cast<size_t>(side) * static_cast<size_t>(side) * 4);
    glBindTexture(GL_TEXTURE_2D, atlas.texture());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, all.data());
    auto at = [&](float u, float v) {
        size_t i = (static_cast<size_t>(std::floor(v * static_cast<float>(side))) *
                        static_cast<size_t>(side) +
                    static_cast<size_t>(std::floor(u * static_cast<float>(side)))) *
                   4;
        return std::vector<uint8_t>(all.begin() + static_cast<long>(i),
                                    all.begin() + static_cast<long>(i) + 4);
    };
    engine::Rect white = atlas.solid();
    EXPECT_EQ(at(white.x, white.y), (std::vector<uint8_t>{255, 255, 255, 255}));
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        engine::Rect uv;
        ASSERT_TRUE(atlas.map(*pictures[static_cast<size_t>(i)], {0, 0, 1, 1}, uv));
        for (auto [x, y] : {std::pair{0, 0}, {kSide - 1, 0}, {0, kSide - 1}, {300, 77}}) {
            float u = uv.x + (static_cast<float>(x) + 0.5f) / kSide * uv.width;
            float v = uv.y + (static_cast<float>(y) + 0.5f) / kSide * uv.height;
            EXPECT_EQ(at(u, v), colour(i, x, y)) << x << "," << y;
        }
    }
}
