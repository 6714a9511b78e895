#pragma once
// Software GL (llvmpipe) turns a shader program into machine code only when a draw first uses
// it, and again for every combination of render state it meets: target format, blending,
// the textures' kinds, the shadow map bound or not. Left to the first frame of play, that is
// a few hundred milliseconds. While the menus are up (nothing in the 3D world) the window
// draws one such combination a frame with a stand-in scene (a cube, a bent cube, a blob)
// into a tiny corner, so the first frame of play finds them built. The frame's own clear
// and UI then cover the corner: the menu looks the same.
#include <memory>
#include <vector>

#include "engine/render/texture.h"
#include "platform/sdl/gl.h"

namespace engine {
class Camera;
class RenderSystem;
}  // namespace engine

namespace platform {

class GlTextures;
class ScenePass;
class UiPass;

class ShaderWarmup {
  public:
    ShaderWarmup();
    ~ShaderWarmup();
    ShaderWarmup(const ShaderWarmup&) = delete;
    ShaderWarmup& operator=(const ShaderWarmup&) = delete;

    bool done() const { return next_ >= steps_.size(); }
    size_t stepsLeft() const { return steps_.size() - next_; }
    // Draws the next combination, before the frame's own clear; leaves the window's
    // framebuffer bound and the scissor test off.
    void step(ScenePass& scene, UiPass& ui, GlTextures& textures, engine::RenderSystem& rs,
              const engine::Camera& camera, int width, int height);

  private:
    // Off screen: the renderer's own view at levels 1 and 2 (a renderbuffer), and a camera's
    // target texture (the minimap): the two are told apart by their formats.
    enum class Target { Offscreen, TargetTexture, Window };
    enum class Kind { Plain, Textured, Skinned, Blob, Copy, Ui };
    struct Step {
        Target target;
        bool shadowMap;
        Kind kind;
        bool transparent = false;
        int texture = 0;  // which of the four texture shapes; for a copy, which source
    };
    void drawScene(const Step& s, ScenePass& scene, GlTextures& textures, engine::RenderSystem& rs,
                   const engine::Camera& camera);
    void ensureTargets();

    std::vector<Step> steps_;
    size_t next_ = 0;
    // Power-of-two sides or not, across and down: the four shapes the sampling code tells
    // apart. One set sampled with mipmaps (the world's), one without (the UI's).
    std::unique_ptr<engine::Texture> worldTextures_[4], uiTextures_[4];
    // The off-screen view (its sides not powers of two, as at level 1), the camera target,
    // and a copy source as wide as a power of two (level 2's view).
    GLuint fbos_[3] = {}, renderbuffers_[4] = {}, targetTexture_ = 0;
};

}  // namespace platform
