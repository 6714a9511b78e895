#pragma once
// The sun's shadow of people and cars: their depth seen from the sun, drawn into a 1024²
// map that covers the ground around and ahead of the camera. Only the casters go in, so
// the map costs little; everything receives.
#include "engine/render/matrix.h"
#include "platform/sdl/draw_list.h"
#include "platform/sdl/scene_shaders.h"

namespace engine {
class Camera;
}

namespace platform {

class ShadowMap {
  public:
    static constexpr int kSize = 1024;
    ShadowMap() = default;
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    // Draws the casters of `list`. Returns the matrix from world space to the map's
    // texture space (x, y, depth in 0..1). Leaves the map's framebuffer bound.
    engine::Mat4 draw(const DrawList& list, GpuGeometry& geometry, const engine::Camera& cam,
                      engine::Vec3 sunDirection, const DepthProgram& plain,
                      const DepthProgram& skinned);
    GLuint texture() const { return depth_; }

  private:
    GLuint fbo_ = 0, depth_ = 0;
};

// The joints of a skinned draw as the shaders take them: three rows per joint.
void sendJoints(GLint location, const SkinnedDraw& s);

}  // namespace platform
