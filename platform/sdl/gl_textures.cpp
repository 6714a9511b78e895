#include "platform/sdl/gl_textures.h"

#include <algorithm>
#include <vector>

namespace platform {

namespace {

// Every level below the first, each the 2x2 average of the one above (clamped at odd edges),
// sent to the bound texture. Made here rather than by glGenerateMipmap: software GL builds a
// shader for each texture shape's first reduction, tens of milliseconds a time.
void uploadMipmaps(const engine::Texture& t) {
    int w = t.width(), h = t.height();
    std::vector<uint8_t> above(t.pixels()), below;
    int level = 0;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    while (w > 1 || h > 1) {
        int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
        below.resize(static_cast<size_t>(nw) * static_cast<size_t>(nh) * 4);
        for (int y = 0; y < nh; ++y) {
            int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
            for (int x = 0; x < nw; ++x) {
                int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
                auto at = [&](int px, int py, int c) {
                    return static_cast<int>(
                        above[(static_cast<size_t>(py) * static_cast<size_t>(w) +
                               static_cast<size_t>(px)) *
                                  4 +
                              static_cast<size_t>(c)]);
                };
                for (int c = 0; c < 4; ++c)
                    below[(static_cast<size_t>(y) * static_cast<size_t>(nw) +
                           static_cast<size_t>(x)) *
                              4 +
                          static_cast<size_t>(c)] =
                        static_cast<uint8_t>(
                            (at(x0, y0, c) + at(x1, y0, c) + at(x0, y1, c) + at(x1, y1, c) + 2) /
                            4);
            }
        }
        glTexImage2D(GL_TEXTURE_2D, ++level, GL_RGBA8, nw, nh, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     below.data());
        above.swap(below);
        w = nw;
        h = nh;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, level);
}

}  // namespace

GlTextures::GlTextures() {
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    const unsigned char px[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    // GL's default minifying filter needs mipmaps, and without them this texture would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

GlTextures::~GlTextures() {
    for (auto& [t, e] : entries_) {
        glDeleteTextures(1, &e.tex);
        if (e.fbo) glDeleteFramebuffers(1, &e.fbo);
        if (e.depth) glDeleteRenderbuffers(1, &e.depth);
    }
    glDeleteTextures(1, &white_);
}

GLuint GlTextures::texture(const engine::Texture* t, Sampling sampling) {
    if (!t) return white_;
    Entry& e = entries_[t];
    if (t->isRenderTarget()) {
        if (!e.tex) bindTarget(*t);
        return e.tex ? e.tex : white_;
    }
    bool wantMips = sampling == Sampling::Mipmapped && !t->pointFilter;
    if (e.tex && e.version == t->version()) {
        if (wantMips && !e.mipmapped) {
            glBindTexture(GL_TEXTURE_2D, e.tex);
            setFilters(*t, true, false);
            e.mipmapped = true;
        }
        return e.tex;
    }
    // Pixels let go before they were first drawn are read back from their file.
    if (t->width() <= 0 || t->height() <= 0 || !t->restorePixels()) return white_;
    if (!e.tex) glGenTextures(1, &e.tex);
    glBindTexture(GL_TEXTURE_2D, e.tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width(), t->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 t->pixels().data());
    // New pixels: a texture the scene has sampled mipmapped keeps its mipmaps.
    e.mipmapped = wantMips || e.mipmapped;
    setFilters(*t, e.mipmapped, t->pointFilter);
    e.version = t->version();
    // GL has its own copy: keeping a second one costs the whole picture again in memory.
    t->releasePixels();
    return e.tex;
}

void GlTextures::setFilters(const engine::Texture& t, bool mipmapped, bool point) {
    if (point) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        return;
    }
    // Asked for mipmaps after its pixels went to GL (drawn in the UI first): GL makes them.
    if (mipmapped && t.pixels().empty())
        glGenerateMipmap(GL_TEXTURE_2D);
    else if (mipmapped)
        uploadMipmaps(t);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    mipmapped ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

bool GlTextures::bindTarget(const engine::Texture& t) {
    Entry& e = entries_[&t];
    // Colour, depth and framebuffer are made together on first use, at the size the texture has
    // then; later calls just bind.
    if (!e.fbo) {
        glGenTextures(1, &e.tex);
        glBindTexture(GL_TEXTURE_2D, e.tex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glGenRenderbuffers(1, &e.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, e.depth);
        // The depth buffer matches the colour size, so the whole target can be depth tested.
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, t.width(), t.height());
        glGenFramebuffers(1, &e.fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, e.fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, e.tex, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, e.depth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, e.fbo);
    return true;
}

}  // namespace platform
