#pragma once
// Builds small binary glTF files in code for the model tests: a few meshes, nodes, a skin
// and clips, written through tinygltf's own writer. Tests may spoil the description
// (`gltf`) before writing, to make the bad files a loader must refuse.
#include <tiny_gltf.h>

#include <array>
#include <string>
#include <vector>

namespace fixtures {

class GlbBuilder {
  public:
    tinygltf::Model gltf;

    GlbBuilder();
    // An accessor over new bytes in the one buffer.
    int accessor(const void* data, size_t bytes, int componentType, int type, size_t count);
    int floats(const std::vector<float>& v, int type);
    // A mesh of one primitive; optional attributes left empty are not written.
    int mesh(const std::vector<float>& positions, const std::vector<float>& normals,
             const std::vector<uint16_t>& indices, const std::vector<float>& colours = {},
             std::array<double, 4> baseColour = {1, 1, 1, 1},
             const std::vector<uint8_t>& joints = {}, const std::vector<float>& weights = {});
    int node(const std::string& name, int mesh = -1, std::array<double, 3> t = {0, 0, 0},
             std::array<double, 4> r = {0, 0, 0, 1}, std::array<double, 3> s = {1, 1, 1});
    void child(int parent, int child) {
        gltf.nodes[static_cast<size_t>(parent)].children.push_back(child);
    }
    void root(int node) { gltf.scenes[0].nodes.push_back(node); }
    // A linear clip of one node's rotation.
    void rotationClip(const std::string& name, int node, const std::vector<float>& times,
                      const std::vector<float>& quats);

    std::string bytes() const;
};

// A 1x1 square in the x-y plane facing -z (toward a viewer at -z), centred on (cx, 0, 0)
// in glTF's frame, as one mesh in `b`.
int square(GlbBuilder& b, float cx, std::array<double, 4> colour);

// Two bones standing up: "hips" at the origin and "spine" 1 m above it, a strip of two
// quads skinned to them, and a "walk" clip that bends the spine 90 degrees about z at 0.5 s.
GlbBuilder skinnedFixture();

}  // namespace fixtures
