#include "platform/sdl/shader_warmup.h"

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "platform/sdl/gl_textures.h"
#include "platform/sdl/scene_pass.h"
#include "platform/sdl/ui_pass.h"

namespace platform {

namespace {

// The corner drawn into, in pixels: big enough to cover a few pixels of the stand-ins. The
// sampling code tells power-of-two sides apart, so the copy sources are sized like the views.
constexpr int kSize = 6, kWideSize = 8;

// Big enough for a few levels of mipmaps: each level's reduction is a draw of its own.
std::unique_ptr<engine::Texture> shape(int which) {
    int w = which & 1 ? 16 : 12, h = which & 2 ? 16 : 12;
    return std::make_unique<engine::Texture>(
        w, h, std::vector<uint8_t>(static_cast<size_t>(w * h * 4), 200));
}

}  // namespace

ShaderWarmup::ShaderWarmup() {
    for (int i = 0; i < 4; ++i) {
        worldTextures_[i] = shape(i);
        uiTextures_[i] = shape(i);
    }
    // In the order the quality levels need them: level 1 (the default) draws off screen with
    // blobs, level 2 off screen with the shadow map, level 3 (on software GL) straight into
    // the window with the map; the minimap draws into its texture without shadows.
    for (auto [target, map] : {std::pair{Target::Offscreen, false},
                               {Target::Offscreen, true},
                               {Target::Window, true},
                               {Target::TargetTexture, false}}) {
        for (bool see : {false, true}) {
            steps_.push_back({target, map, Kind::Plain, see});
            steps_.push_back({target, map, Kind::Skinned, see});
            for (int t = 0; t < 4; ++t)
                steps_.push_back({target, map, Kind::Textured, see, t});
        }
        if (target == Target::Offscreen && !map) steps_.push_back({target, map, Kind::Blob});
    }
    for (int source : {0, 2})
        steps_.push_back({Target::Window, false, Kind::Copy, false, source});
    for (int t = 0; t < 4; ++t)
        steps_.push_back({Target::Window, false, Kind::Ui, false, t});
}

ShaderWarmup::~ShaderWarmup() {
    if (fbos_[0]) glDeleteFramebuffers(3, fbos_);
    if (renderbuffers_[0]) glDeleteRenderbuffers(4, renderbuffers_);
    if (targetTexture_) glDeleteTextures(1, &targetTexture_);
}

void ShaderWarmup::ensureTargets() {
    if (fbos_[0]) return;
    // The same formats as the renderer's off-screen view and a camera's target texture.
    glGenFramebuffers(3, fbos_);
    glGenRenderbuffers(4, renderbuffers_);
    glGenTextures(1, &targetTexture_);
    auto storage = [](GLuint rb, GLenum format, int w, int h) {
        glBindRenderbuffer(GL_RENDERBUFFER, rb);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, 0, format, w, h);
    };
    storage(renderbuffers_[0], GL_RGBA8, kSize, kSize);
    storage(renderbuffers_[1], GL_DEPTH_COMPONENT24, kSize, kSize);
    storage(renderbuffers_[2], GL_DEPTH_COMPONENT24, kSize, kSize);
    storage(renderbuffers_[3], GL_RGBA8, kWideSize, kSize);
    glBindTexture(GL_TEXTURE_2D, targetTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSize, kSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, fbos_[0]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                              renderbuffers_[0]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                              renderbuffers_[1]);
    glBindFramebuffer(GL_FRAMEBUFFER, fbos_[1]);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, targetTexture_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                              renderbuffers_[2]);
    glBindFramebuffer(GL_FRAMEBUFFER, fbos_[2]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                              renderbuffers_[3]);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void ShaderWarmup::drawScene(const Step& s, ScenePass& scene, GlTextures& textures,
                             engine::RenderSystem& rs, const engine::Camera& cam) {
    // A unit cube a few metres ahead of the camera, so that it is drawn, not clipped away.
    const engine::Transform& t = cam.transform();
    engine::Mat4 place =
        engine::Mat4::trs(t.position() + t.forward() * 3.0f, t.rotation(), engine::Vec3::one());
    float colour[4] = {0.5f, 0.5f, 0.5f, s.transparent ? 0.5f : 1.0f};
    const GpuRange* cube = &scene.geometry().primitive(engine::PrimitiveMesh::Cube, 0);
    DrawList list;
    if (s.kind == Kind::Skinned) {
        SkinnedDraw d;
        d.range = cube;
        d.instance = makeInstance(place, colour);
        d.joints = {engine::Mat4()};
        d.transparent = s.transparent;
        list.skinned.push_back(d);
    } else if (s.kind == Kind::Blob) {
        list.blobs.push_back({t.position() + t.forward() * 3.0f, 0.5f});
    } else {
        Batch b;
        b.range = cube;
        b.transparent = s.transparent;
        if (s.kind == Kind::Textured) b.texture = worldTextures_[s.texture].get();
        b.instances.push_back(makeInstance(place, colour));
        list.batches.push_back(b);
    }
    if (s.shadowMap) {
        // Something to cast, or the shadow map is left out.
        Batch c;
        c.range = cube;
        c.casters = true;
        c.instances.push_back(makeInstance(place, colour));
        list.casterBatches.push_back(c);
    }
    GLuint fbo = 0;
    if (s.target != Target::Window) {
        ensureTargets();
        fbo = fbos_[s.target == Target::Offscreen ? 0 : 1];
    }
    scene.drawList(rs, cam, textures, std::move(list), kSize, kSize,
                   s.shadowMap ? Shadows::Map : Shadows::Blobs, fbo);
}

void ShaderWarmup::step(ScenePass& scene, UiPass& ui, GlTextures& textures,
                        engine::RenderSystem& rs, const engine::Camera& cam, int width,
                        int height) {
    if (done()) return;
    const Step s = steps_[next_++];

    switch (s.kind) {
        case Kind::Copy:
            // The scaled copy of the off-screen view into the window (levels 1 and 2).
            ensureTargets();
            // Level 1 doubles its view exactly (no filtering); level 2 scales by 1.25.
            glBindFramebuffer(GL_READ_FRAMEBUFFER, fbos_[s.texture]);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
            if (s.texture == 0)
                glBlitFramebuffer(0, 0, kSize, kSize, 0, 0, 2 * kSize, 2 * kSize,
                                  GL_COLOR_BUFFER_BIT, GL_NEAREST);
            else
                glBlitFramebuffer(0, 0, kWideSize, kSize, 0, 0, kWideSize * 5 / 4, kSize * 5 / 4,
                                  GL_COLOR_BUFFER_BIT, GL_LINEAR);
            break;
        case Kind::Ui: {
            // The HUD's pictures: the menus may not have shown every shape.
            engine::UiDrawItem item;
            item.rect = {0, 0, kSize, kSize};
            item.color = engine::Color::white();
            item.texture = uiTextures_[s.texture].get();
            ui.draw({item}, textures, width, height);
            break;
        }
        default:
            drawScene(s, scene, textures, rs, cam);
            break;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
}

}  // namespace platform
