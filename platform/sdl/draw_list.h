#pragma once
// What one camera sees this frame, gathered from the render system: objects outside the
// view dropped, small primitives swapped for their coarse meshes, and the rest grouped into
// instanced batches (one per mesh, texture and kind of material: colours travel with the
// instances). Skinned characters are drawn one by one with their joints; shadow casters
// are listed apart for the shadow pass. Pure CPU work: no GL calls here.
#include <vector>

#include "engine/render/matrix.h"
#include "engine/render/model.h"
#include "platform/sdl/gpu_geometry.h"

namespace engine {
class Camera;
struct Material;
class MeshRenderer;
class RenderSystem;
class Texture;
}  // namespace engine

namespace platform {

struct Batch {
    const GpuRange* range = nullptr;
    const engine::Texture* texture = nullptr;
    engine::Vec2 tiling{1, 1};
    bool unlit = false;
    bool transparent = false;
    bool casters = false;  // the shadow casters' own batch (not drawn in colour)
    float nearest = 1e30f;
    std::vector<GpuInstance> instances;
    std::vector<float> distances;
    size_t first = 0;  // where its instances start in the frame's buffer
};

struct SkinnedDraw {
    const GpuRange* range = nullptr;
    GpuInstance instance;
    std::vector<engine::Mat4> joints;
    bool transparent = false;
    size_t first = 0;
};

// Where a blob shadow goes: a point on the ground and how wide.
struct Blob {
    engine::Vec3 ground;
    float radius = 0;
};

struct DrawList {
    std::vector<Batch> batches;  // opaque nearest first, then see-through farthest first
    std::vector<Batch> casterBatches;
    std::vector<SkinnedDraw> skinned;  // all of them cast
    std::vector<Blob> blobs;
    int objects = 0;

    // Gathers what `camera` sees of `rs` into batches. `height` is the view's pixel height
    // (for choosing coarse meshes); objects that would cover fewer than `minPixels` across
    // are left out.
    void collect(engine::RenderSystem& rs, const engine::Camera& camera, GpuGeometry& geometry,
                 int height, float minPixels = 0);
    // Every instance in one array, the batches pointing into it.
    void pack(std::vector<GpuInstance>& out);

  private:
    struct Key {
        const GpuRange* range;
        const engine::Texture* texture;
        engine::Vec2 tiling;
        bool unlit, transparent;
        bool operator==(const Key& o) const {
            return range == o.range && texture == o.texture && tiling == o.tiling &&
                   unlit == o.unlit && transparent == o.transparent;
        }
    };
    struct View;
    Batch& batchFor(const Key& k);
    void addPrimitive(engine::MeshRenderer& r, const View& view, GpuGeometry& geometry);
    void addModel(engine::MeshRenderer& r, const engine::Model& model, const View& view,
                  GpuGeometry& geometry);
    void addInstance(const GpuRange* range, const engine::Material& m, const engine::Mat4& world,
                     const float color[4], float distance, float radius, bool caster);
    void poseJoints(engine::MeshRenderer& r, const engine::Model& model,
                    std::vector<engine::Mat4>& joints);
    void sortForDrawing();

    std::vector<Key> keys_;  // parallel to batches while collecting
    std::vector<engine::NodePose> pose_;
};

// A row-major 3x4 placement from a column-major matrix, and a tint.
GpuInstance makeInstance(const engine::Mat4& m, const float color[4]);

// Authored colours are sRGB; lighting works in linear. Squaring is close enough to the
// exact curve and its inverse (a square root) is cheap on the GPU.
inline float toLinear(float c) {
    return c * c;
}

}  // namespace platform
