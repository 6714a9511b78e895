// Reading binary glTF: the mirror into the engine's left-handed frame, nodes baked into the
// model's space, wheels kept apart, colours, skins and clips; and the bad files a loader
// must refuse with a message rather than read past their data.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/render/mesh.h"
#include "engine/render/model.h"
#include "tests/render/glb_fixture.h"

using fixtures::GlbBuilder;

namespace {

void expectNear(engine::Vec3 a, engine::Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

std::unique_ptr<engine::Model> read(const GlbBuilder& b) {
    std::string error;
    auto m = engine::readGlb(b.bytes(), error);
    EXPECT_TRUE(m) << error;
    return m;
}

TEST(ModelRead, MirrorsIntoTheEngineFrameAndKeepsTrianglesFacingOut) {
    GlbBuilder b;
    // A square 2 m to glTF's +x (the engine's -x), moved up 1 m by its node and turned a
    // quarter about glTF's +y.
    const float h = 0.70710678f;
    int n = b.node("Panel", fixtures::square(b, 2, {1, 1, 1, 1}), {0, 1, 0}, {0, h, 0, h});
    b.root(n);
    auto m = read(b);
    ASSERT_TRUE(m);
    ASSERT_EQ(m->parts.size(), 1u);
    EXPECT_EQ(m->parts[0].name, "");
    // Front faces wind the way the engine's own meshes do (the renderer culls the others).
    auto winding = [](engine::Vec3 a, engine::Vec3 b, engine::Vec3 c, engine::Vec3 normal) {
        return engine::dot(engine::cross(b - a, c - a), normal) > 0;
    };
    const engine::MeshData& cube = engine::primitiveMesh(engine::PrimitiveMesh::Cube);
    bool engineWinding =
        winding(cube.vertices[cube.indices[0]].position, cube.vertices[cube.indices[1]].position,
                cube.vertices[cube.indices[2]].position, cube.vertices[cube.indices[0]].normal);
    for (size_t i = 0; i < m->indices.size(); i += 3) {
        const auto& a = m->vertices[m->indices[i]];
        const auto& c = m->vertices[m->indices[i + 1]];
        const auto& d = m->vertices[m->indices[i + 2]];
        EXPECT_EQ(winding(a.position, c.position, d.position, a.normal), engineWinding)
            << "triangle " << i / 3 << " faces in";
    }
    // glTF: the quarter turn about +y takes +x to -z; the square's centre (2, 0, 0) lands on
    // (0, 1, -2). Mirrored: (0, 1, -2) too, and its normal -z turns to -x, mirrored +x.
    engine::Vec3 centre{};
    for (const auto& v : m->vertices)
        centre += v.position * 0.25f;
    expectNear(centre, {0, 1, -2});
    expectNear(m->vertices[0].normal, {1, 0, 0});
    expectNear(m->boundsMin, {0, 0.5f, -2.5f});
    expectNear(m->boundsMax, {0, 1.5f, -1.5f});
}

TEST(ModelRead, WheelsStayApartAndColoursMultiply) {
    GlbBuilder b;
    int body = b.node("Body", fixtures::square(b, 0, {0.5, 1, 1, 1}));
    int wheel = b.node("WheelFL", fixtures::square(b, 0, {1, 1, 1, 1}), {1, 0.3, 2});
    b.child(body, wheel);
    b.root(body);
    auto m = read(b);
    ASSERT_TRUE(m);
    ASSERT_EQ(m->parts.size(), 2u);
    EXPECT_EQ(m->parts[1].name, "WheelFL");
    // The wheel's own vertices stay round its centre; the rest places it (mirrored).
    const auto& wv = m->vertices[m->indices[m->parts[1].firstIndex]];
    EXPECT_LE(engine::length(wv.position), 0.75f);
    expectNear(m->parts[1].rest.transformPoint({}), {-1, 0.3f, 2});
    EXPECT_FLOAT_EQ(m->vertices[m->indices[0]].color.r, 0.5f);
    expectNear(m->boundsMax, {0.5f, 0.8f, 2});
}

// Screens and lamps are marked unlit by their material: their faces keep the flag, and
// still share the body's one range with the lit faces (no extra draw).
TEST(ModelRead, UnlitMaterialsMarkTheirFaces) {
    GlbBuilder b;
    int lit = b.node("Case", fixtures::square(b, 0, {1, 1, 1, 1}));
    int screen = b.node("Screen", fixtures::square(b, 2, {1, 1, 1, 1}));
    b.gltf.materials.back().extensions["KHR_materials_unlit"] =
        tinygltf::Value(tinygltf::Value::Object());
    b.gltf.extensionsUsed.push_back("KHR_materials_unlit");
    b.root(lit);
    b.root(screen);
    auto m = read(b);
    ASSERT_TRUE(m);
    ASSERT_EQ(m->parts.size(), 1u);
    int unlit = 0;
    for (const auto& v : m->vertices) {
        // glTF's +x is the engine's -x: the screen's square sits at x = -2.
        EXPECT_EQ(v.unlit, v.position.x < -1) << v.position.x;
        unlit += v.unlit;
    }
    EXPECT_EQ(unlit, 4);
}

TEST(ModelRead, SkinnedClipsPoseTheJointsAndBlend) {
    auto m = read(fixtures::skinnedFixture());
    ASSERT_TRUE(m);
    ASSERT_TRUE(m->skinned());
    ASSERT_EQ(m->parts.size(), 1u);
    EXPECT_TRUE(m->parts[0].skinned);
    const engine::ModelClip* walk = m->clip("walk");
    ASSERT_TRUE(walk);
    EXPECT_FLOAT_EQ(walk->duration, 1);
    EXPECT_EQ(m->clip("talk"), nullptr);

    std::vector<engine::Mat4> joints;
    auto pose = m->restPose();
    m->jointMatrices(pose, joints);
    ASSERT_EQ(joints.size(), 2u);
    // At rest every joint matrix leaves the bind pose where it is.
    expectNear(joints[1].transformPoint({0, 2, 0}), {0, 2, 0});

    // Halfway through the clip the spine is bent a quarter turn about glTF's +z: the top
    // (0, 2, 0) swings to glTF (-1, 1, 0), which is the engine's (1, 1, 0).
    auto at = [&](float t, bool loop, float weight) {
        auto p = m->restPose();
        m->sampleClip(*walk, t, loop, weight, p);
        m->jointMatrices(p, joints);
        return joints[1].transformPoint({0, 2, 0});
    };
    expectNear(at(0.5f, true, 1), {1, 1, 0});
    expectNear(at(1.5f, true, 1), {1, 1, 0});   // looped
    expectNear(at(7.0f, false, 1), {0, 2, 0});  // held at the end
    // Half blended: an eighth of a turn.
    const float h = 0.70710678f;
    expectNear(at(0.5f, true, 0.5f), {h, 1 + h, 0});
}

// Each case spoils a good file one way; every one must be refused with a message.
TEST(ModelRead, RefusesBadFilesWithAReason) {
    struct Case {
        const char* name;
        std::function<void(tinygltf::Model&)> spoil;
        const char* expect;
    };
    const Case cases[] = {
        {"accessor past its view", [](tinygltf::Model& g) { g.accessors[0].count = 1000; }, "past"},
        {"view past its buffer", [](tinygltf::Model& g) { g.bufferViews[0].byteLength = 1u << 20; },
         ""},
        {"index out of range",
         [](tinygltf::Model& g) {
             auto& buf = g.buffers[0].data;
             int ix = g.meshes[0].primitives[0].indices;
             const auto& v = g.bufferViews[static_cast<size_t>(
                 g.accessors[static_cast<size_t>(ix)].bufferView)];
             buf[v.byteOffset] = 0xff;
             buf[v.byteOffset + 1] = 0x7f;
         },
         "out of range"},
        {"joint out of range",
         [](tinygltf::Model& g) {
             for (auto& a : g.accessors)
                 if (a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE) {
                     auto& buf = g.buffers[0].data;
                     buf[g.bufferViews[static_cast<size_t>(a.bufferView)].byteOffset] = 40;
                 }
         },
         "joint"},
        {"node cycle", [](tinygltf::Model& g) { g.nodes[2].children.push_back(1); }, "twice"},
        {"no such mesh", [](tinygltf::Model& g) { g.nodes[0].mesh = 9; }, "mesh"},
        {"outside buffer",
         [](tinygltf::Model& g) {
             tinygltf::Buffer extra;
             extra.uri = "../../secret.bin";
             g.buffers.push_back(extra);
         },
         ""},
        {"lines, not triangles",
         [](tinygltf::Model& g) { g.meshes[0].primitives[0].mode = TINYGLTF_MODE_LINE; },
         "triangle"},
        {"keys without values",
         [](tinygltf::Model& g) {
             g.accessors[static_cast<size_t>(g.animations[0].samplers[0].output)].count = 1;
         },
         "animation"},
    };
    for (const Case& c : cases) {
        auto b = fixtures::skinnedFixture();
        c.spoil(b.gltf);
        std::string error;
        auto m = engine::readGlb(b.bytes(), error);
        EXPECT_FALSE(m) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
        EXPECT_NE(error.find(c.expect), std::string::npos) << c.name << ": " << error;
    }
    // And files that are not glTF at all, or cut short.
    std::string good = fixtures::skinnedFixture().bytes();
    for (const std::string& bytes : {std::string(), std::string("glTF"), std::string("PK\3\4zip"),
                                     good.substr(0, 40), good.substr(0, good.size() - 7)}) {
        std::string error;
        EXPECT_FALSE(engine::readGlb(bytes, error)) << bytes.size();
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
