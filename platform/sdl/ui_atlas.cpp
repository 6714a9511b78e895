/*
 * Packs small UI pictures into one shared texture, so many of them can be drawn without a change
 * of texture. A lookup in map() finds or makes a picture's place, doubles the texture when there
 * is no room, sends the pixels when their version differs, and turns picture coordinates into
 * atlas ones. Those coordinates fit only the texture that was current when they were worked out,
 * because growth changes the scale. Making, growing and destroying the atlas need the GL context
 * to be current.
 */
#include "platform/sdl/ui_atlas.h"

#include <algorithm>
#include <vector>

#include "engine/render/texture.h"

namespace platform {

namespace {
constexpr int kSolid = 4;  // the white block in the corner
}

// The new shelf is opened before the height is tested, so a block that wraps and then fails leaves
// the old shelf closed, and a retry after grow() starts on the new one. With size 1024 and x_ at
// 1000, a block 34 wide would end at 1034, so it goes to x 0 above the tallest block of the row.
// On failure x and y are not written.
bool ShelfPacker::place(int w, int h, int& x, int& y) {
    if (w > size_ || h > size_) return false;
    if (x_ + w > size_) {
        shelfY_ += shelfH_;
        shelfH_ = 0;
        x_ = 0;
    }
    if (shelfY_ + h > size_) return false;
    x = x_;
    y = shelfY_;
    x_ += w;
    shelfH_ = std::max(shelfH_, h);
    return true;
}

UiAtlas::~UiAtlas() {
    endFrame();
    if (tex_) glDeleteTextures(1, &tex_);
}

void UiAtlas::endFrame() {
    if (!retired_.empty()) glDeleteTextures(static_cast<GLsizei>(retired_.size()), retired_.data());
    retired_.clear();
}

GLuint UiAtlas::texture() {
    if (!tex_) create();
    return tex_;
}

// The rectangle has no size, so every corner of a quad samples the same point. At side 1024 that
// is 2 / 1024, the middle of the block, where linear filtering blends white pixels only.
engine::Rect UiAtlas::solid() const {
    float c = (kSolid * 0.5f) / static_cast<float>(size());
    return {c, c, 0, 0};
}

void UiAtlas::create() {
    glGenTextures(1, &tex_);
    glBindTexture(GL_TEXTURE_2D, tex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size(), size(), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    std::vector<unsigned char> white(kSolid * kSolid * 4, 255);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kSolid, kSolid, GL_RGBA, GL_UNSIGNED_BYTE,
                    white.data());
    // The packer's first block lands at 0, 0, just where the white pixels were sent, so this has
    // to come before any picture is placed.
    int x = 0, y = 0;
    packer_.place(kSolid, kSolid, x, y);
}

// Goes from 1024 to 2048 and then refuses, as 4096 is over kMax. The members change only after the
// copy has worked, so a failure leaves the old atlas in use.
bool UiAtlas::grow() {
    int old = size(), side = old * 2;
    if (side > kMax) return false;
    GLuint bigger = 0;
    glGenTextures(1, &bigger);
    glBindTexture(GL_TEXTURE_2D, bigger);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, side, side, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // The pictures placed so far are copied on the GPU (the CPU copies may be gone), through
    // a framebuffer reading the old texture: core 3.3 has no direct texture-to-texture copy.
    GLint readFb = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFb);
    GLuint fb = 0;
    glGenFramebuffers(1, &fb);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fb);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex_, 0);
    bool copied = glCheckFramebufferStatus(GL_READ_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (copied) glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, old, old);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readFb));
    glDeleteFramebuffers(1, &fb);
    if (!copied) {
        glDeleteTextures(1, &bigger);
        return false;
    }
    retired_.push_back(tex_);
    tex_ = bigger;
    packer_.grow(side);
    return true;
}

void UiAtlas::upload(const engine::Texture& t, const Slot& s) {
    // The picture with its outermost pixels repeated once on every side.
    int w = s.w + 2, h = s.h + 2;
    std::vector<unsigned char> px(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    const std::vector<uint8_t>& src = t.pixels();
    for (int y = 0; y < h; ++y) {
        // A 2 x 2 picture fills a 4 x 4 block: its rows 0 to 3 read source rows 0, 0, 1, 1, and
        // columns go the same way.
        int sy = std::clamp(y - 1, 0, s.h - 1);
        for (int x = 0; x < w; ++x) {
            int sx = std::clamp(x - 1, 0, s.w - 1);
            std::copy_n(
                &src[(static_cast<size_t>(sy) * static_cast<size_t>(s.w) +
                      static_cast<size_t>(sx)) *
                     4],
                4,
                &px[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) *
                    4]);
        }
    }
    glBindTexture(GL_TEXTURE_2D, tex_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, s.x - 1, s.y - 1, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
}

bool UiAtlas::map(const engine::Texture& t, const engine::Rect& uv, engine::Rect& out) {
    if (t.isRenderTarget() || t.width() <= 0 || t.height() <= 0 || t.width() > kLargest ||
        t.height() > kLargest)
        return false;
    auto found = slots_.find(&t);
    // A current slot skips the pixel check, which matters because the pixels may have been
    // released after the last upload.
    bool current = found != slots_.end() && found->second.ok && found->second.w == t.width() &&
                   found->second.h == t.height() && found->second.version == t.version();
    // Pixels are needed only to send them; once sent the atlas holds them.
    if (!current &&
        (!t.restorePixels() ||
         t.pixels().size() < static_cast<size_t>(t.width()) * static_cast<size_t>(t.height()) * 4))
        return false;
    texture();
    Slot& s = slots_[&t];
    if (!s.ok || s.w != t.width() || s.h != t.height()) {
        // New, or resized: a fresh place (the old one is left unused).
        int x = 0, y = 0;
        s.ok = packer_.place(t.width() + 2, t.height() + 2, x, y);
        while (!s.ok && grow())
            s.ok = packer_.place(t.width() + 2, t.height() + 2, x, y);
        s.x = x + 1;
        s.y = y + 1;
        s.w = t.width();
        s.h = t.height();
        s.version = 0;
    }
    if (!s.ok) return false;
    // A new version of the same size is written over the old one in its place.
    if (s.version != t.version()) {
        upload(t, s);
        s.version = t.version();
        // The atlas holds it now; a picture from a file can be read again if it is ever
        // wanted elsewhere.
        if (!t.source().empty()) t.releasePixels();
    }
    // Taken after any growth, so the scale is that of the present texture. A 64-wide picture
    // placed first after the white block has s.x 5, so uv.x 0.5 becomes (5 + 32) / 1024, about
    // 0.036.
    float inv = 1.0f / static_cast<float>(size());
    out = {(static_cast<float>(s.x) + uv.x * static_cast<float>(s.w)) * inv,
           (static_cast<float>(s.y) + uv.y * static_cast<float>(s.h)) * inv,
           uv.width * static_cast<float>(s.w) * inv, uv.height * static_cast<float>(s.h) * inv};
    return true;
}

}  // namespace platform
