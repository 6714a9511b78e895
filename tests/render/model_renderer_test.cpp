// Mesh renderers with models: the scene field, reading on first draw only (headless loads
// never touch the file), one shared copy per file, and a bad file reported once while its
// renderers fall back to their primitive.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/model.h"
#include "tests/platform/fixture.h"
#include "tests/render/glb_fixture.h"

using platform_tests::EngineWorld;

namespace {

std::string rendererObject(const std::string& name, const std::string& model) {
    return R"({"name": ")" + name +
           R"(", "components": [{"type": "MeshRenderer", "mesh": "sphere", "model": ")" + model +
           R"("}]})";
}

TEST(ModelRenderer, ReadsItsModelOnFirstUseAndSharesIt) {
    EngineWorld w;
    w.dir.write("models/strip.glb", fixtures::skinnedFixture().bytes());
    ASSERT_TRUE(w.scene(rendererObject("A", "models/strip.glb") + "," +
                        rendererObject("B", "models/strip.glb")));
    auto* a = w.get<engine::MeshRenderer>("A");
    auto* b = w.get<engine::MeshRenderer>("B");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->model, "models/strip.glb");
    EXPECT_EQ(a->mesh, engine::PrimitiveMesh::Sphere);  // kept for when the model is missing
    // Loading the scene read nothing: replacing the file now still shows the new one.
    w.dir.write("models/strip.glb", fixtures::skinnedFixture().bytes());
    const engine::Model* m = a->loadedModel();
    ASSERT_TRUE(m);
    EXPECT_TRUE(m->skinned());
    EXPECT_EQ(b->loadedModel(), m);
    a->model.clear();
    EXPECT_EQ(a->loadedModel(), nullptr);
}

TEST(ModelRenderer, ABadOrMissingFileIsReportedOnceAndDrawsThePrimitive) {
    EngineWorld w;
    w.dir.write("models/bad.glb", "glTF but not really");
    ASSERT_TRUE(w.scene(
        rendererObject("A", "models/bad.glb") + "," + rendererObject("B", "models/bad.glb") + "," +
        rendererObject("C", "models/none.glb") + "," + rendererObject("D", "../outside.glb")));
    for (const char* n : {"A", "B", "C", "D"}) {
        auto* r = w.get<engine::MeshRenderer>(n);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->loadedModel(), nullptr) << n;
        EXPECT_EQ(r->loadedModel(), nullptr) << n;
    }
    size_t bad = 0, none = 0;
    for (const auto& line : w.world().log().linesSince(0)) {
        if (line.text.find("Model not loaded") == std::string::npos) continue;
        bad += line.text.find("bad.glb") != std::string::npos;
        none += line.text.find("none.glb") != std::string::npos;
    }
    EXPECT_EQ(bad, 1u);
    EXPECT_EQ(none, 1u);
}

}  // namespace

namespace {

// A customer drawn with the skinned fixture: the animator plays its clips instead of
// moving the body, shows idle while standing, and "talk" ends by itself.
TEST(ModelAnimator, PlaysClipsForASkinnedModelAndIdlesWhileStanding) {
    EngineWorld w;
    w.dir.write("models/strip.glb", fixtures::skinnedFixture().bytes());
    ASSERT_TRUE(w.scene(R"({"name": "Customer", "components": [{"type": "Animator"}],
        "children": [{"name": "Body", "position": [0, 0.5, 0], "components": [
          {"type": "MeshRenderer", "model": "models/strip.glb"}]}]})"));
    auto* a = w.get<engine::Animator>("Customer");
    auto* r = w.get<engine::MeshRenderer>("Customer/Body");
    ASSERT_TRUE(a && r);
    const engine::Model* m = r->loadedModel();
    ASSERT_TRUE(m);
    engine::GameObject* customer = w.at("Customer");
    std::vector<engine::NodePose> pose;
    std::vector<engine::Mat4> joints;
    auto spineTop = [&] {
        a->pose(*m, pose);
        m->jointMatrices(pose, joints);
        return joints[1].transformPoint({0, 2, 0});
    };
    // Walking across the floor: the walk clip bends the spine, the body stays put.
    for (int i = 0; i < 30; ++i) {
        a->Play("walk");
        customer->transform().setPosition({0.03f * static_cast<float>(i), 0, 0});
        w.frames(1);
    }
    EXPECT_TRUE(a->playsClips());
    EXPECT_EQ(a->shownClip(), "walk");
    EXPECT_GT(engine::length(spineTop() - engine::Vec3{0, 2, 0}), 0.3f);
    EXPECT_EQ(w.at("Customer/Body")->transform().localPosition(), (engine::Vec3{0, 0.5f, 0}));
    // Told to walk but held still (an agent waiting): the idle clip, eased in; the
    // fixture has none, so the rest pose.
    for (int i = 0; i < 60; ++i) {
        a->Play("walk");
        w.frames(1);
    }
    EXPECT_TRUE(a->IsPlaying("walk"));
    EXPECT_EQ(a->shownClip(), "idle");
    EXPECT_LT(engine::length(spineTop() - engine::Vec3{0, 2, 0}), 1e-3f);
    // Spoken to: a gesture that hands back to the default state after its length.
    a->Play("talk");
    w.frames(60);
    EXPECT_TRUE(a->IsPlaying("talk"));
    w.tw.seconds(3);
    EXPECT_TRUE(a->IsPlaying("idle"));
}

}  // namespace
