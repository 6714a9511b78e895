/*
 * Keeps GL copies of engine textures, keyed by the texture's address in entries_. texture uploads
 * pixels on first use and again when the version changes, while render targets get their storage
 * from bindTarget and are never filled from pixels. A 1x1 white texture is returned when there is
 * nothing to show. A GL context must be current for the object's whole life.
 */
#include "platform/sdl/gl_textures.h"

namespace platform {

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
    // A first request creates an empty entry, whose zero names mean nothing has been made in GL
    // yet.
    Entry& e = entries_[t];
    if (t->isRenderTarget()) {
        if (!e.tex) bindTarget(*t);
        return e.tex ? e.tex : white_;
    }
    // Point filtering wins over a request for mipmaps.
    bool wantMips = sampling == Sampling::Mipmapped && !t->pointFilter;
    if (e.tex && e.version == t->version()) {
        // The pixels are current but were uploaded for plain sampling; mipmaps are added now
        // without sending them again.
        if (wantMips && !e.mipmapped) {
            glBindTexture(GL_TEXTURE_2D, e.tex);
            setFilters(true, false);
            e.mipmapped = true;
        }
        return e.tex;
    }
    // The version isn't recorded here, so a texture whose pixels arrive later is uploaded on a
    // later call.
    if (t->width() <= 0 || t->height() <= 0 || t->pixels().empty()) return white_;
    // A changed texture keeps its GL name and has its image replaced.
    if (!e.tex) glGenTextures(1, &e.tex);
    glBindTexture(GL_TEXTURE_2D, e.tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width(), t->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 t->pixels().data());
    // New pixels: a texture the scene has sampled mipmapped keeps its mipmaps.
    e.mipmapped = wantMips || e.mipmapped;
    setFilters(e.mipmapped, t->pointFilter);
    e.version = t->version();
    return e.tex;
}

// Works on the bound texture, and its image must already be uploaded because mipmaps are generated
// from it.
void GlTextures::setFilters(bool mipmapped, bool point) {
    if (point) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        return;
    }
    if (mipmapped) glGenerateMipmap(GL_TEXTURE_2D);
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
