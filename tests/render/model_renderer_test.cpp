// Mesh renderers with models: the scene field, reading on first draw only (headless loads
// never touch the file), one shared copy per file, and a bad file reported once while its
// renderers fall back to their primitive.
#include <gtest/gtest.h>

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
