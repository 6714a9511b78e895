/*
 * Builds small glTF models in memory and writes them out as binary glTF. Vertex data, indices and
 * animation keys all go through accessor(), which appends them to one shared buffer and returns an
 * index; meshes, nodes and clips then refer to each other by such indices. Parts must therefore be
 * added before whatever names them, as the skinned fixture does with its mesh, nodes, skin and
 * clip.
 */
#include "tests/render/glb_fixture.h"

#include <cstring>
#include <sstream>

namespace fixtures {

GlbBuilder::GlbBuilder() {
    gltf.asset.version = "2.0";
    gltf.buffers.emplace_back();
    gltf.scenes.emplace_back();
    gltf.defaultScene = 0;
}

int GlbBuilder::accessor(const void* data, size_t bytes, int componentType, int type,
                         size_t count) {
    auto& buf = gltf.buffers[0].data;
    // Pads to a multiple of 4, as glTF wants data aligned to its component size: after three
    // 16-bit indices (6 bytes) the next block starts at 8. The offset below must be read after
    // this.
    while (buf.size() % 4)
        buf.push_back(0);
    tinygltf::BufferView v;
    v.buffer = 0;
    v.byteOffset = buf.size();
    v.byteLength = bytes;
    const auto* p = static_cast<const unsigned char*>(data);
    buf.insert(buf.end(), p, p + bytes);
    gltf.bufferViews.push_back(v);
    tinygltf::Accessor a;
    a.bufferView = static_cast<int>(gltf.bufferViews.size() - 1);
    a.componentType = componentType;
    a.type = type;
    a.count = count;
    gltf.accessors.push_back(a);
    return static_cast<int>(gltf.accessors.size() - 1);
}

int GlbBuilder::floats(const std::vector<float>& v, int type) {
    size_t comps =
        static_cast<size_t>(tinygltf::GetNumComponentsInType(static_cast<uint32_t>(type)));
    // The count is in whole elements, not floats: 12 floats of VEC3 make 4.
    int i = accessor(v.data(), v.size() * 4, TINYGLTF_COMPONENT_TYPE_FLOAT, type, v.size() / comps);
    if (type == TINYGLTF_TYPE_VEC3 && !v.empty()) {
        // POSITION must carry its bounds.
        auto& a = gltf.accessors[static_cast<size_t>(i)];
        // Starts inside out so that the first vertex replaces both bounds; k % 3 picks the axis.
        // Normals pass here too and get bounds they don't need.
        a.minValues = {1e30, 1e30, 1e30};
        a.maxValues = {-1e30, -1e30, -1e30};
        for (size_t k = 0; k < v.size(); ++k) {
            a.minValues[k % 3] = std::min(a.minValues[k % 3], static_cast<double>(v[k]));
            a.maxValues[k % 3] = std::max(a.maxValues[k % 3], static_cast<double>(v[k]));
        }
    }
    return i;
}

int GlbBuilder::mesh(const std::vector<float>& positions, const std::vector<float>& normals,
                     const std::vector<uint16_t>& indices, const std::vector<float>& colours,
                     std::array<double, 4> baseColour, const std::vector<uint8_t>& joints,
                     const std::vector<float>& weights) {
    tinygltf::Primitive p;
    p.mode = TINYGLTF_MODE_TRIANGLES;
    p.attributes["POSITION"] = floats(positions, TINYGLTF_TYPE_VEC3);
    // Optional attributes are left out when empty, because an accessor with no elements isn't
    // valid glTF.
    if (!normals.empty()) p.attributes["NORMAL"] = floats(normals, TINYGLTF_TYPE_VEC3);
    if (!colours.empty()) p.attributes["COLOR_0"] = floats(colours, TINYGLTF_TYPE_VEC4);
    if (!joints.empty())
        p.attributes["JOINTS_0"] =
            accessor(joints.data(), joints.size(), TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE,
                     TINYGLTF_TYPE_VEC4, joints.size() / 4);
    if (!weights.empty()) p.attributes["WEIGHTS_0"] = floats(weights, TINYGLTF_TYPE_VEC4);
    p.indices = accessor(indices.data(), indices.size() * 2, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT,
                         TINYGLTF_TYPE_SCALAR, indices.size());
    tinygltf::Material m;
    m.pbrMetallicRoughness.baseColorFactor = {baseColour.begin(), baseColour.end()};
    gltf.materials.push_back(m);
    p.material = static_cast<int>(gltf.materials.size() - 1);
    tinygltf::Mesh mesh;
    mesh.primitives.push_back(p);
    gltf.meshes.push_back(mesh);
    return static_cast<int>(gltf.meshes.size() - 1);
}

// The rotation is a quaternion in x, y, z, w order, and a mesh of -1 means the node has none.
int GlbBuilder::node(const std::string& name, int mesh, std::array<double, 3> t,
                     std::array<double, 4> r, std::array<double, 3> s) {
    tinygltf::Node n;
    n.name = name;
    n.mesh = mesh;
    n.translation = {t.begin(), t.end()};
    n.rotation = {r.begin(), r.end()};
    n.scale = {s.begin(), s.end()};
    gltf.nodes.push_back(n);
    return static_cast<int>(gltf.nodes.size() - 1);
}

// Needs at least one time, in ascending order, as the first and last serve as the bounds, and four
// quaternion values for each time.
void GlbBuilder::rotationClip(const std::string& name, int node, const std::vector<float>& times,
                              const std::vector<float>& quats) {
    tinygltf::Animation a;
    a.name = name;
    tinygltf::AnimationSampler s;
    s.input = floats(times, TINYGLTF_TYPE_SCALAR);
    // This reference is good only until the next floats() call, which adds an accessor and may
    // move the whole vector, so the bounds are set before the output is stored.
    auto& in = gltf.accessors[static_cast<size_t>(s.input)];
    in.minValues = {times.front()};
    in.maxValues = {times.back()};
    s.output = floats(quats, TINYGLTF_TYPE_VEC4);
    s.interpolation = "LINEAR";
    a.samplers.push_back(s);
    tinygltf::AnimationChannel c;
    c.sampler = 0;
    c.target_node = node;
    c.target_path = "rotation";
    a.channels.push_back(c);
    gltf.animations.push_back(a);
}

std::string GlbBuilder::bytes() const {
    tinygltf::TinyGLTF writer;
    std::ostringstream out;
    // The flags ask for no pretty printing and for the binary form.
    writer.WriteGltfSceneToStream(&gltf, out, false, true);
    return out.str();
}

int square(GlbBuilder& b, float cx, std::array<double, 4> colour) {
    // glTF: counter-clockwise seen from the front, the front toward -z here.
    std::vector<float> pos = {cx - 0.5f, -0.5f, 0, cx - 0.5f, 0.5f,  0,
                              cx + 0.5f, 0.5f,  0, cx + 0.5f, -0.5f, 0};
    std::vector<float> nrm = {0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1};
    // Corners 0, 1, 2 run bottom left, top left, top right: clockwise from +z, so
    // counter-clockwise from -z, in agreement with the normals.
    return b.mesh(pos, nrm, {0, 1, 2, 0, 2, 3}, {}, colour);
}

GlbBuilder skinnedFixture() {
    GlbBuilder b;
    // A strip 0.2 wide from y = 0 to 2: the bottom row on the hips, the top on the spine,
    // the middle shared.
    std::vector<float> pos = {-0.1f, 0, 0, 0.1f,  0, 0, -0.1f, 1, 0,
                              0.1f,  1, 0, -0.1f, 2, 0, 0.1f,  2, 0};
    std::vector<float> nrm(18, 0);
    for (size_t i = 2; i < nrm.size(); i += 3)
        nrm[i] = -1;
    // Four joint slots for each vertex, numbered by place in skin.joints (0 hips, 1 spine), not by
    // node. The weights below pair with them slot by slot and add up to 1 for each vertex.
    std::vector<uint8_t> joints = {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0,
                                   0, 1, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    std::vector<float> weights = {1,    0,    0, 0, 1, 0, 0, 0, 0.5f, 0.5f, 0, 0,
                                  0.5f, 0.5f, 0, 0, 1, 0, 0, 0, 1,    0,    0, 0};
    int mesh =
        b.mesh(pos, nrm, {0, 2, 3, 0, 3, 1, 2, 4, 5, 2, 5, 3}, {}, {1, 1, 1, 1}, joints, weights);
    int body = b.node("body", mesh);
    int hips = b.node("hips");
    int spine = b.node("spine", -1, {0, 1, 0});
    b.child(hips, spine);
    b.root(body);
    b.root(hips);
    tinygltf::Skin skin;
    // This order fixes what the joint numbers above mean and must match the order of the inverse
    // bind matrices.
    skin.joints = {hips, spine};
    // Inverse bind: the joints' rest placements undone (the spine sits 1 m up).
    std::vector<float> ibm = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0,  0, 1,
                              1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -1, 0, 1};
    // The matrices are stored column by column, so the -1 in the last four values is a move down
    // in y. 32 floats make two matrices, one for each joint.
    skin.inverseBindMatrices = b.floats(ibm, TINYGLTF_TYPE_MAT4);
    b.gltf.skins.push_back(skin);
    b.gltf.nodes[static_cast<size_t>(body)].skin = 0;
    const float h = 0.70710678f;
    // (0, 0, h, h) is a quarter turn about z, reached at 0.5 s and undone by 1 s. At the half, the
    // middle of the top edge swings about the spine from (0, 2) to (-1, 1), while the bottom row
    // stays with the hips.
    b.rotationClip("walk", spine, {0, 0.5f, 1}, {0, 0, 0, 1, 0, 0, h, h, 0, 0, 0, 1});
    return b;
}

}  // namespace fixtures
