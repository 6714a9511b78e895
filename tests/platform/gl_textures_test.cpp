// Mipmaps made on the CPU: every level down to 1x1, each the 2x2 average of the one above,
// odd edges clamped, for sides that are powers of two and sides that are not; and the CPU
// copy of the pixels let go once GL holds them.
#include "platform/sdl/gl.h"  // before SDL

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/sdl/gl_textures.h"

namespace {

struct GlContext {
    SDL_Window* window = nullptr;
    SDL_GLContext gl = nullptr;
    GlContext() {
        if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        window = SDL_CreateWindow("t", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window) gl = SDL_GL_CreateContext(window);
    }
    ~GlContext() {
        if (gl) SDL_GL_DeleteContext(gl);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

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
