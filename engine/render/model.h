#pragma once
// A model read from a binary glTF file (assets/models/*.glb), already in the engine's
// left-handed frame and ready to upload as is: one vertex and index array for the whole
// file. Static meshes are baked into the model's own space at load, so a model draws as a
// few ranges with one matrix each; wheels stay apart so that the car's wheel objects can
// turn them; a skinned mesh keeps its bind pose and the joints it is bent by.
//
// Colours are linear: vertex colours times the material's base colour. Faces of an unlit
// material (KHR_materials_unlit: screens, lamps, lit signs) show that colour as it is.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/matrix.h"

namespace engine {

struct ModelVertex {
    Vec3 position;
    Vec3 normal;
    Color color;
    uint8_t joints[4] = {0, 0, 0, 0};
    float weights[4] = {0, 0, 0, 0};
    bool unlit = false;
};

struct ModelNode {
    std::string name;
    int parent = -1;  // always an earlier node: parents come first
    Vec3 translation;
    Quat rotation;
    Vec3 scale = Vec3::one();
};

// One range of the index array drawn with one matrix.
struct ModelPart {
    std::string name;  // the node it came from ("" for the merged static body)
    uint32_t firstIndex = 0, indexCount = 0;
    Mat4 rest;             // part space -> model space (identity for the body)
    bool skinned = false;  // bent by the skin's joints, in model space
};

// Keyframes of one node's translation, rotation or scale, linearly interpolated
// (rotations: normalised lerp along the shorter way).
struct ModelChannel {
    enum class Path { Translation, Rotation, Scale };
    int node = 0;
    Path path = Path::Translation;
    std::vector<float> times;   // ascending
    std::vector<float> values;  // 3 or 4 floats per key
};

struct ModelClip {
    std::string name;
    float duration = 0;
    std::vector<ModelChannel> channels;
};

struct ModelSkin {
    std::vector<int> joints;  // node indices
    std::vector<Mat4> inverseBind;
};

// A node's pose: translation, rotation, scale.
struct NodePose {
    Vec3 t;
    Quat r;
    Vec3 s = Vec3::one();
};

class Model {
  public:
    static constexpr int kMaxJoints = 32;

    std::vector<ModelVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<ModelNode> nodes;
    std::vector<ModelPart> parts;
    std::vector<ModelClip> clips;
    ModelSkin skin;  // empty joints: nothing is skinned
    Vec3 boundsMin, boundsMax;

    bool empty() const { return parts.empty(); }
    bool skinned() const { return !skin.joints.empty(); }
    const ModelClip* clip(const std::string& name) const;
    int triangles() const { return static_cast<int>(indices.size() / 3); }

    // Every node's rest pose.
    std::vector<NodePose> restPose() const;
    // Overwrites the nodes `clip` animates with their pose at `time` (wrapped into the clip
    // when `loop`, else held at the ends), blended in with `weight` (1 = the clip alone).
    void sampleClip(const ModelClip& clip, float time, bool loop, float weight,
                    std::vector<NodePose>& pose) const;
    // The skin's joint matrices for a pose: model space of the bind pose -> posed model
    // space. `out` holds skin.joints.size() matrices.
    void jointMatrices(const std::vector<NodePose>& pose, std::vector<Mat4>& out) const;
};

// Reads a .glb file's bytes. Null with `error` set when the file is not a glTF 2.0 binary
// this engine can draw, or refers outside its own data.
std::unique_ptr<Model> readGlb(const std::string& bytes, std::string& error);

}  // namespace engine
