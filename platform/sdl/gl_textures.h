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

    // How a texture will be sampled: the UI draws pictures at about their own size and needs no
    // smaller copies, which cost more than the upload itself on software GL.
    enum class Sampling { Mipmapped, Plain };

    // The GL texture for `t` (a plain white one for null). A plain texture gets its mipmaps
    // when the scene first asks for it mipmapped.
    GLuint texture(const engine::Texture* t, Sampling sampling = Sampling::Mipmapped);
    // Binds the framebuffer of a render target (made on first use). False when it can't.
    bool bindTarget(const engine::Texture& t);
    GLuint white() const { return white_; }

  private:
    // Filters (and mipmaps made from `t`'s pixels when wanted) for the texture bound now.
    static void setFilters(const engine::Texture& t, bool mipmapped, bool point);
    struct Entry {
        GLuint tex = 0;
        uint32_t version = 0;
        bool mipmapped = false;
        GLuint fbo = 0;
        GLuint depth = 0;
    };
    std::unordered_map<const engine::Texture*, Entry> entries_;
    GLuint white_ = 0;
};

}  // namespace platform
