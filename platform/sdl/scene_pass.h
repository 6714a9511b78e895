#pragma once
// Draws the 3D world seen by one camera into the bound framebuffer, in stages: gather what
// the camera sees into instanced batches (DrawList), send the frame's instances, draw the
// shadow casters into the shadow map when the quality asks for it, then the opaque
// batches, the skinned characters, the blob shadows, and what is see-through last.
// Geometry sits in static GPU buffers (GpuGeometry): a frame sends matrices, not vertices.
#include <map>
#include <string>
#include <vector>

#include "platform/sdl/draw_list.h"
#include "platform/sdl/gl.h"
#include "platform/sdl/gl_textures.h"
#include "platform/sdl/gpu_geometry.h"
#include "platform/sdl/scene_shaders.h"
#include "platform/sdl/shadow_map.h"

namespace engine {
class Camera;
class RenderSystem;
}  // namespace engine

namespace platform {

enum class Shadows { None, Blobs, Map };

class ScenePass {
  public:
    ScenePass();
    ~ScenePass();
    bool ok(std::string& error) const;

    // Clears to the camera's background and draws every switched-on mesh renderer that
    // covers at least `minPixels` across. `framebuffer` is the one bound for the view (the
    // shadow map binds its own between). With `keepIfUnchanged` (a view drawn into a
    // texture, which keeps its pixels) nothing is drawn when the view would come out exactly
    // as last time; false is returned then.
    bool draw(engine::RenderSystem& rs, const engine::Camera& camera, GlTextures& textures,
              int width, int height, Shadows shadows, GLuint framebuffer, float minPixels,
              bool keepIfUnchanged = false);
    // Draws a list made up by the caller instead of what a camera sees (the shader warm-up's
    // stand-in scenes), lit and shadowed as draw() would.
    void drawList(engine::RenderSystem& rs, const engine::Camera& camera, GlTextures& textures,
                  DrawList list, int width, int height, Shadows shadows, GLuint framebuffer);
    const GpuGeometry& geometry() const { return geometry_; }

  private:
    bool drawCollected(engine::RenderSystem& rs, const engine::Camera& camera, GlTextures& textures,
                       int width, int height, Shadows shadows, GLuint framebuffer,
                       bool keepIfUnchanged);
    // The lit programs of views with the shadow map, or of those without.
    struct LitSet {
        LitProgram plain, textured, skinned;
        bool triedPlain = false, triedTextured = false, triedSkinned = false;
    };
    bool ensureLit();
    void ensurePrograms(bool depth, bool blobs);
    // The set for a view, with what it draws built; a failed program leaves that part out.
    LitSet& litSet(bool mapped, bool textured, bool skinned);
    void setLighting(engine::RenderSystem& rs, const engine::Camera& cam, const LitProgram& p,
                     const engine::Mat4& viewProj, const engine::Mat4* shadow);
    // The opaque untextured batches, the opaque textured ones, or the see-through ones.
    enum class Phase { Plain, Textured, SeeThrough };
    void drawBatches(Phase phase, GlTextures& textures, engine::RenderSystem& rs);
    void drawSkinned(bool transparent, engine::RenderSystem& rs);
    void drawBlobs(const engine::Mat4& viewProj);
    // The opaque depth alone, first: a software rasteriser then colours each pixel once.
    void drawDepth(const engine::Mat4& viewProj, engine::RenderSystem& rs);
    // Everything the collected view's pixels depend on, as bytes.
    std::string signature(engine::RenderSystem& rs, const engine::Camera& cam, int width,
                          int height, Shadows shadows) const;

    std::string error_;
    bool ready_ = true;  // false once the plain lit program has failed to build
    bool triedDepth_ = false, triedBlob_ = false;
    GpuGeometry geometry_;
    DrawList list_;
    std::vector<GpuInstance> instances_;
    LitSet lit_[2];                 // without the shadow map, with it
    const LitSet* set_ = &lit_[0];  // the view being drawn
    DepthProgram depth_, depthSkinned_;
    BlobProgram blob_;
    ShadowMap shadowMap_;
    GLuint blobVao_ = 0, blobQuad_ = 0, blobInstances_ = 0;
    size_t blobCapacity_ = 0;
    std::map<GLuint, std::string> lastDrawn_;  // per framebuffer kept between frames
};

}  // namespace platform
