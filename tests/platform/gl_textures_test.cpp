// Mipmaps made on the CPU: every level down to 1x1, each the 2x2 average of the one above,
// odd edges clamped, for sides that are powers of two and sides that are not; and the CPU
// copy of the pixels let go once GL holds them.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/texture.h"
#include "platform/sdl/gl_textures.h"
#include "tests/platform/gl_context.h"

namespace {

using testing_support::GlContext;

std::vector<uint8_t> level(int index, int w, int h) {
    std::vector<uint8_t> px(static_cast<size_t>(w * h * 4));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, index, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    return px;
}

}  // namespace

TEST(GlTextures, MipmapsAreTheAveragesOfTheLevelAbove) {
    GlContext ctx;
    ASSERT_TRUE(ctx.gl) << SDL_GetError();
    platform::GlTextures textures;
    std::vector<std::unique_ptr<engine::Texture>> kept;
    // Red counts 40 a pixel across, green 40 a pixel down; blue and alpha are flat.
    struct Level {
        int w, h;
        std::vector<int> red, green;
    };
    struct Case {
        int w, h;
        std::vector<Level> below;
    };
    for (const Case& c : {Case{4, 2, {{2, 1, {20, 100}, {20, 20}}, {1, 1, {60}, {20}}}},
                          Case{3, 3, {{1, 1, {20}, {20}}}},
                          Case{5, 1, {{2, 1, {20, 100}, {0, 0}}, {1, 1, {60}, {0}}}}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        std::vector<uint8_t> px;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
                px.insert(px.end(),
                          {static_cast<uint8_t>(40 * x), static_cast<uint8_t>(40 * y), 7, 255});
        // Kept alive: the GL copies are known by the texture's address.
        const auto& t = kept.emplace_back(std::make_unique<engine::Texture>(c.w, c.h, px));
        glBindTexture(GL_TEXTURE_2D, textures.texture(t.get()));
        GLint maxLevel = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, &maxLevel);
        EXPECT_EQ(maxLevel, static_cast<int>(c.below.size()));
        for (size_t k = 0; k < c.below.size(); ++k) {
            const Level& l = c.below[k];
            std::vector<uint8_t> got = level(static_cast<int>(k) + 1, l.w, l.h);
            std::vector<uint8_t> want;
            for (size_t i = 0; i < l.red.size(); ++i)
                want.insert(want.end(), {static_cast<uint8_t>(l.red[i]),
                                         static_cast<uint8_t>(l.green[i]), 7, 255});
            EXPECT_EQ(got, want) << "level " << k + 1;
        }
    }
}

TEST(GlTextures, TheCpuCopyGoesOnceGlHoldsThePixelsAndNewPixelsAreSentAgain) {
    GlContext ctx;
    ASSERT_TRUE(ctx.gl) << SDL_GetError();
    platform::GlTextures textures;
    std::vector<uint8_t> first{10, 20, 30, 255, 40, 50, 60, 255};
    engine::Texture t(2, 1, first);
    glBindTexture(GL_TEXTURE_2D, textures.texture(&t, platform::GlTextures::Sampling::Plain));
    EXPECT_TRUE(t.pixels().empty());
    EXPECT_EQ(t.width(), 2);
    EXPECT_EQ(level(0, 2, 1), first);
    // Drawn again: the GL copy serves, not a white stand-in for the missing pixels.
    EXPECT_NE(textures.texture(&t), textures.white());

    std::vector<uint8_t> second{1, 2, 3, 255, 4, 5, 6, 255};
    t.setPixels(2, 1, second);
    glBindTexture(GL_TEXTURE_2D, textures.texture(&t));
    EXPECT_EQ(level(0, 2, 1), second);
    EXPECT_EQ(level(1, 1, 1), (std::vector<uint8_t>{3, 4, 5, 255}));
}

TEST(GlTextures, APictureLetGoBeforeItIsFirstDrawnIsReadBackFromItsFile) {
    GlContext ctx;
    ASSERT_TRUE(ctx.gl) << SDL_GetError();
    engine::Log log;
    auto t = engine::loadTextureFile(
        std::string(CAFE_SOURCE_DIR) + "/assets/textures/ui/circle.png", log);
    ASSERT_FALSE(t->isPlaceholder());
    std::vector<uint8_t> file = t->pixels();
    // Pixels set in code are no file's: they stay.
    engine::Texture made(1, 1, {1, 2, 3, 255});
    auto drawn =
        engine::loadTextureFile(std::string(CAFE_SOURCE_DIR) + "/assets/textures/ui/coin.png", log);
    drawn->setPixels(1, 1, {9, 8, 7, 255});

    engine::releaseFileTextures();
    EXPECT_TRUE(t->pixels().empty());
    EXPECT_EQ(drawn->pixels(), (std::vector<uint8_t>{9, 8, 7, 255}));
    EXPECT_EQ(made.pixels().size(), 4u);

    platform::GlTextures textures;
    glBindTexture(GL_TEXTURE_2D, textures.texture(t.get(), platform::GlTextures::Sampling::Plain));
    EXPECT_EQ(level(0, t->width(), t->height()), file);
    EXPECT_TRUE(t->pixels().empty()) << "let go again once GL holds them";
    EXPECT_EQ(t->pixel(0, 0).a, file[3] / 255.0f) << "read back for a look at one pixel too";
}
