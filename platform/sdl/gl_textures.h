#pragma once
// GL copies of the engine's textures, made when first drawn and remade when a texture's
// pixels change; render targets get a framebuffer to draw into.
#include <unordered_map>

#include "engine/render/texture.h"
#include "platform/sdl/gl.h"

namespace platform {

class GlTextures {
  public:
    GlTextures();
    ~GlTextures();
    GlTextures(const GlTextures&) = delete;
    GlTextures& operator=(const GlTextures&) = delete;

    // The GL texture for `t` (a plain white one for null).
    GLuint texture(const engine::Texture* t);
    // Binds the framebuffer of a render target (made on first use). False when it can't.
    bool bindTarget(const engine::Texture& t);
    GLuint white() const { return white_; }

  private:
    struct Entry {
        GLuint tex = 0;
        uint32_t version = 0;
        GLuint fbo = 0;
        GLuint depth = 0;
    };
    std::unordered_map<const engine::Texture*, Entry> entries_;
    GLuint white_ = 0;
};

}  // namespace platform
