#include "platform/sdl/gl.h"  // before SDL

#include "platform/sdl/gl_renderer.h"

#include <SDL.h>
#include <stb_image_write.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/freed_memory.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/video_player.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_system.h"

namespace platform {

namespace {
// Below these sizes across (in pixels) an object is not drawn: in the view, specks; in a
// small map drawn into a texture (the minimap), people, litter and furniture, which are
// dots there at best and mostly under roofs, and cost a draw call each.
constexpr float kViewSmallest = 1.5f, kMapSmallest = 12.0f;
}  // namespace

// A GL context must be current before construction: textures_ makes GL calls in its own
// constructor, ahead of this body.
GlRenderer::GlRenderer(SDL_Window* window, std::unique_ptr<Font> font)
    : window_(window), ui_(std::move(font)) {
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples_);
    // A software rasteriser pays for every sample on the CPU (nearly half the frame):
    // anti-aliasing is kept for real GPUs.
    const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // glGetString can return null, which std::string can't be built from.
    std::string renderer = name ? name : "";
    // With maxSamples_ at 0, the min in drawFrame turns any requested sample count into 0.
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "SWR"})
        if (renderer.find(soft) != std::string::npos) maxSamples_ = 0;
}

GlRenderer::~GlRenderer() {
    releaseOffscreen();
}

// Stops at the first failure, so a scene error is reported before the UI is asked.
bool GlRenderer::ok(std::string& error) const {
    return scene_.ok(error) && ui_.ok(error);
}

void GlRenderer::ensureOffscreen(int w, int h, int samples) {
    if (w == offW_ && h == offH_ && samples == offSamples_) return;
    offW_ = w;
    offH_ = h;
    offSamples_ = samples;
    if (!msFbo_) {
        glGenFramebuffers(1, &msFbo_);
        glGenRenderbuffers(1, &msColor_);
        glGenRenderbuffers(1, &msDepth_);
        glGenFramebuffers(1, &resolveFbo_);
        glGenTextures(1, &resolveTex_);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, msColor_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, msDepth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, msFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColor_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msDepth_);
    // Only samples need resolving before the scaled copy: without them it stays a speck.
    glBindTexture(GL_TEXTURE_2D, resolveTex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, samples > 0 ? w : 1, samples > 0 ? h : 1, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, nullptr);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, resolveTex_, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderer::releaseOffscreen() {
    if (!msFbo_) return;
    GLuint framebuffers[] = {msFbo_, resolveFbo_};
    glDeleteFramebuffers(2, framebuffers);
    GLuint renderbuffers[] = {msColor_, msDepth_};
    glDeleteRenderbuffers(2, renderbuffers);
    glDeleteTextures(1, &resolveTex_);
    msFbo_ = msColor_ = msDepth_ = resolveFbo_ = resolveTex_ = 0;
    offW_ = offH_ = 0;
    offSamples_ = -1;
}

void GlRenderer::drawFrame(engine::World& world) {
    auto* rs = world.get<engine::RenderSystem>();
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    width_ = w;
    height_ = h;
    if (!rs || w <= 0 || h <= 0) return;
    rs->stats() = {};
    glDisable(GL_SCISSOR_TEST);
    // Menu frames (nothing in the 3D world) build the 3D shaders ahead of play, one
    // combination a frame; never the first frame, which shows as soon as it can.
    bool empty = rs->meshRenderers().empty();
    engine::Camera* cam = rs->screenCamera();
    if (empty && cam && frames_ > 0 && !warmup_.done())
        warmup_.step(scene_, ui_, textures_, *rs, *cam, w, h);
    ++frames_;

    // Cameras that draw into textures (the minimap), then the screen.
    for (engine::Camera* c : rs->cameras()) {
        const engine::Texture* target = c->targetTexture.get();
        if (!target || !target->isRenderTarget()) continue;
        // A map needs no more than 60 pictures a second, whatever the frame rate: the frames
        // between keep the last one.
        constexpr std::chrono::microseconds kMapPeriod(16667);
        auto now = std::chrono::steady_clock::now();
        auto due = nextTargetDraw_.find(target);
        if (due != nextTargetDraw_.end() && now < due->second) continue;
        if (!textures_.bindTarget(*target)) continue;
        GLint fbo = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &fbo);
        if (scene_.draw(*rs, *c, textures_, target->width(), target->height(), Shadows::None,
                        static_cast<GLuint>(fbo), kMapSmallest, true)) {
            ++rs->stats().textureViews;
            // On the beat when keeping up; a period from now when behind it.
            auto& next = nextTargetDraw_[target];
            next = now - next < kMapPeriod ? next + kMapPeriod : now + kMapPeriod;
        }
    }

    engine::QualitySettings q = rs->quality();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (cam) {
        int sw = std::max(1, static_cast<int>(std::lround(w * q.resolutionScale)));
        int sh = std::max(1, static_cast<int>(std::lround(h * q.resolutionScale)));
        int samples = std::min(q.msaaSamples, maxSamples_);
        Shadows shadows = q.shadows == engine::ShadowQuality::Map ? Shadows::Map : Shadows::Blobs;
        // With nothing in the 3D world (the menus) a clear at the window's size is the same
        // picture, without the scaled copy, whose first use costs software GL a shader build.
        if (empty || (sw == w && sh == h && samples == 0)) {
            releaseOffscreen();
            scene_.draw(*rs, *cam, textures_, w, h, shadows, 0,
                        kViewSmallest);  // straight to the window
        } else {
            ensureOffscreen(sw, sh, samples);
            scene_.draw(*rs, *cam, textures_, sw, sh, shadows, msFbo_, kViewSmallest);
            glBindFramebuffer(GL_READ_FRAMEBUFFER, msFbo_);
            if (samples > 0 && (sw != w || sh != h)) {
                // Samples resolve only at the same size: resolve first, then scale.
                glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
                glBlitFramebuffer(0, 0, sw, sh, 0, 0, sw, sh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
                glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
            }
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
            // A whole number of screen pixels per view pixel needs no filtering.
            bool whole = w % sw == 0 && h % sh == 0 && w / sw == h / sh;
            glBlitFramebuffer(0, 0, sw, sh, 0, 0, w, h, GL_COLOR_BUFFER_BIT,
                              whole ? GL_NEAREST : GL_LINEAR);
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
        }
    } else {
        glViewport(0, 0, w, h);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    // The scene's programs are built on first use: a failure shows up here, once.
    if (std::string why; !sceneErrorLogged_ && !scene_.ok(why)) {
        world.log().error("The renderer could not start: " + why);
        sceneErrorLogged_ = true;
    }
    drawTitleCard(world, w, h);
    if (auto* ui = world.get<engine::UiSystem>()) ui_.draw(ui->buildDrawList(), textures_, w, h);
}

void GlRenderer::drawTitleCard(engine::World& world, int w, int h) {
    engine::Camera* main = engine::Camera::main(world);
    if (!main) return;
    engine::VideoPlayer* video = main->gameObject().getComponent<engine::VideoPlayer>();
    if (!video || !video->isPlaying()) return;
    float t = video->time();
    float fw = static_cast<float>(w), fh = static_cast<float>(h);
    // Sizes are laid out for a height of 720: at 1080 unit is 1.5, and a 40-unit band is 60 pixels
    // wide.
    float unit = fh / 720.0f;
    std::vector<engine::UiDrawItem> items;
    auto box = [&](engine::Rect r, engine::Color c) {
        engine::UiDrawItem i;
        i.rect = r;
        i.color = c;
        items.push_back(i);
    };
    engine::Color bg = video->backgroundColor, ac = video->accentColor;
    box({0, 0, fw, fh}, bg);
    // Slow diagonal bands drifting across, a pulsing title, and the progress along the bottom.
    for (int k = 0; k < 8; ++k) {
        // At 1280x720 band 0 starts at x = -256 and reaches 344 after 10 seconds. Positions wrap
        // every 1792 pixels, so a band leaves past the right edge and returns from beyond the left
        // one.
        float x = std::fmod(static_cast<float>(k) * fw / 6 + t * 60 * unit, fw * 1.4f) - fw * 0.2f;
        // Opacity cycles through 0.06, 0.10 and 0.14 from band to band.
        engine::Color c{ac.r, ac.g, ac.b, 0.06f + 0.04f * static_cast<float>(k % 3)};
        box({x, 0, 40 * unit, fh}, c);
    }
    float pulse = 0.5f + 0.5f * std::sin(t * 2.2f);
    // The text fades in over 1.2 seconds: at 0.6 it is half opaque.
    float appear = std::clamp(t / 1.2f, 0.0f, 1.0f);
    engine::Text title;
    title.text = video->title;
    title.fontSize = 72;
    title.alignment = engine::TextAnchor::MiddleCenter;
    title.bold = true;
    engine::UiDrawItem ti;
    ti.kind = engine::UiDrawItem::Kind::Text;
    // The item holds a pointer, so title must live until ui_.draw below. sub is declared outside
    // its if for the same reason.
    ti.text = &title;
    ti.rect = {0, fh * 0.30f, fw, fh * 0.25f};
    // The pulse swings the title's scale between 1.00 and 1.04 times unit.
    ti.pixelScale = unit * (1.0f + 0.04f * pulse);
    ti.color = {1, 1, 1, appear};
    items.push_back(ti);
    engine::Text sub;
    sub.text = video->subtitle;
    sub.fontSize = 30;
    sub.alignment = engine::TextAnchor::MiddleCenter;
    if (!sub.text.empty()) {
        engine::UiDrawItem si = ti;
        si.text = &sub;
        si.rect = {0, fh * 0.55f, fw, fh * 0.1f};
        si.pixelScale = unit;
        si.color = {ac.r, ac.g, ac.b, appear};
        items.push_back(si);
    }
    // A looping video refills the bar every 4 seconds, so t = 5 shows a quarter. Otherwise t = 5
    // of a 10-second length shows half; the 0.1 floor avoids dividing by zero.
    float progress = video->loop ? std::fmod(t / 4, 1.0f)
                                 : std::clamp(t / std::max(0.1f, video->length), 0.0f, 1.0f);
    box({fw * 0.2f, fh * 0.8f, fw * 0.6f, 6 * unit}, {1, 1, 1, 0.15f});
    // Drawn after the faint full-width track so that it covers the finished part.
    box({fw * 0.2f, fh * 0.8f, fw * 0.6f * progress, 6 * unit}, ac);
    ui_.draw(items, textures_, w, h);
}

bool GlRenderer::screenshot(const std::string& file, std::string& error) {
    if (width_ <= 0 || height_ <= 0) {
        error = "nothing has been drawn yet";
        return false;
    }
    std::vector<unsigned char> px(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    // GL rows go bottom-up; PNG rows top-down. The window has no use for alpha.
    std::vector<unsigned char> flipped(px.size());
    size_t row = static_cast<size_t>(width_) * 4;
    for (int y = 0; y < height_; ++y) {
        std::copy_n(px.data() + static_cast<size_t>(height_ - 1 - y) * row, row,
                    flipped.data() + static_cast<size_t>(y) * row);
    }
    for (size_t i = 3; i < flipped.size(); i += 4)
        flipped[i] = 255;
    bool written =
        stbi_write_png(file.c_str(), width_, height_, 4, flipped.data(), static_cast<int>(row));
    // The encoder's many small blocks would otherwise stay resident (some 13 MB) after it.
    engine::returnFreedMemory();
    if (!written) {
        error = "can't write " + file;
        return false;
    }
    return true;
}

}  // namespace platform
