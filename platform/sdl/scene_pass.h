#pragma once
// Draws the 3D world seen by one camera into the bound framebuffer: primitive meshes,
// batched by mesh and material and drawn instanced (thousands of objects cost a few
// dozen draw calls), lit by the sun and the ambient light, fogged with distance.
#include <string>
#include <vector>

#include "engine/render/matrix.h"
#include "engine/render/mesh.h"
#include "platform/sdl/gl.h"
#include "platform/sdl/gl_textures.h"

namespace engine {
class Camera;
class RenderSystem;
}  // namespace engine

namespace platform {

class ScenePass {
  public:
    ScenePass();
    ~ScenePass();
    bool ok(std::string& error) const;

    // Clears to the camera's background and draws every switched-on mesh renderer.
    void draw(engine::RenderSystem& rs, const engine::Camera& camera, GlTextures& textures,
              int width, int height);
    int lastDrawCalls() const { return drawCalls_; }

  private:
    struct MeshGl {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei indexCount = 0;
    };
    GLuint program_ = 0;
    std::string error_;
    MeshGl meshes_[engine::kPrimitiveMeshCount];
    GLuint instances_ = 0;
    size_t instanceCapacity_ = 0;
    GLint uViewProj_ = -1, uColor_ = -1, uTiling_ = -1, uLightDir_ = -1, uLightColor_ = -1,
          uAmbient_ = -1, uCamPos_ = -1, uFogColor_ = -1, uFog_ = -1, uUnlit_ = -1, uTex_ = -1;
    std::vector<float> scratch_;
    int drawCalls_ = 0;
};

}  // namespace platform
