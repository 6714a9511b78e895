#pragma once
// Every mesh the scene draws, uploaded once into static GPU buffers: the primitives (each
// kind at each detail) when the pass starts, a model the first time one is drawn. A frame
// then only sends per-object matrices and colours (see DrawList), never vertices.
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/mesh.h"
#include "engine/render/model.h"
#include "platform/sdl/gl.h"

namespace platform {

// What an instance carries: its placement (the rows of a 3x4 matrix, object -> world) and
// its tint (linear colour, alpha).
struct GpuInstance {
    float rows[3][4];
    float color[4];
};

// One stretch of indices in a vertex array, with its bounding sphere (in its own space).
struct GpuRange {
    GLuint vao = 0;
    uint32_t firstIndex = 0, indexCount = 0;
    engine::Vec3 center;
    float radius = 0;
};

struct GpuModel {
    std::vector<GpuRange> parts;  // as the model's parts
    engine::Vec3 center;          // the whole model's bounding sphere
    float radius = 0;
};

class GpuGeometry {
  public:
    GpuGeometry();
    ~GpuGeometry();
    GpuGeometry(const GpuGeometry&) = delete;
    GpuGeometry& operator=(const GpuGeometry&) = delete;

    const GpuRange& primitive(engine::PrimitiveMesh kind, int detail) const {
        return primitives_[static_cast<int>(kind) * engine::kMeshDetails + detail];
    }
    // Uploads the model on first use.
    const GpuModel& model(const engine::Model& m);

    // Points the instance attributes of `vao` at `offset` bytes into the instance buffer.
    void pointInstances(GLuint vao, size_t offset) const;
    // Draws `count` instances of `range`, from instance `first` of the frame's buffer.
    void draw(const GpuRange& range, size_t first, size_t count) const;
    GLuint instanceBuffer() const { return instances_; }
    // Sends this frame's instances.
    void sendInstances(const std::vector<GpuInstance>& all);

  private:
    struct Buffers {
        GLuint vao = 0, vbo = 0, ibo = 0;
    };
    Buffers upload(const void* vertices, size_t vertexBytes, const std::vector<uint32_t>& indices);

    std::vector<Buffers> buffers_;
    GpuRange primitives_[engine::kPrimitiveMeshCount * engine::kMeshDetails];
    std::unordered_map<const engine::Model*, std::unique_ptr<GpuModel>> models_;
    GLuint instances_ = 0;
    size_t instanceCapacity_ = 0;
};

}  // namespace platform
