#pragma once
// Draws the 3D world seen by one camera into the bound framebuffer: primitive meshes lit by
// the sun and the ambient light, fogged with distance. Objects outside the view are
// skipped, small ones get the coarse mesh, and every object of one material goes into one
// draw: their vertices are placed in the world on the CPU and sent in one buffer per
// frame. Software GL pays for every draw and every instance on one thread, so thousands
// of objects cost a few dozen draws.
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

  private:
    GLuint program_ = 0;
    std::string error_;
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
    size_t vboCapacity_ = 0, iboCapacity_ = 0;
    float radius_[engine::kPrimitiveMeshCount] = {};  // bounding sphere of each kind
    GLint uViewProj_ = -1, uColor_ = -1, uTiling_ = -1, uLightDir_ = -1, uLightColor_ = -1,
          uAmbient_ = -1, uCamPos_ = -1, uFogColor_ = -1, uFog_ = -1, uUnlit_ = -1, uTex_ = -1;
    std::vector<engine::MeshVertex> vertices_;
    std::vector<uint32_t> indices_;
};

}  // namespace platform
