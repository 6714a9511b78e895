/*
 * Loads scenes and prefabs from JSON files in a temporary project and checks the objects built,
 * the error texts and what happens to the scene already running. The fixture writes the files
 * first and then creates a world on that directory; tests add faulty files as they need them.
 * Loading goes either through loadScene, which finishes in the call, or through loadSceneAsync,
 * which needs frames to progress and returns a handle to poll. In both, a failed load must leave
 * the active scene as it was.
 */
#include <gtest/gtest.h>

#include "engine/core/scene_builder.h"
#include "tests/support/test_world.h"

using testing_support::Probe;
using testing_support::TempDir;
using testing_support::TestWorld;

namespace {

// "./Bulb" is relative to the object that holds the component, so it still resolves when a scene
// gives the lamp another name, as Lamp1 does below.
const char* kLamp = R"({
    // a lamp whose probe points at its own bulb
    "name": "Lamp", "tag": "Interactable",
    "components": [{"type": "Probe", "label": "lamp", "target": "./Bulb"}],
    "children": [{"name": "Bulb", "position": [0, 2, 0]}]
})";

// The Lamp1 entry is laid over the prefab: name and position replace its own, the Probe entry is
// merged field by field, and "override" reaches children by their path. Switch names the same bulb
// by its full path from the root.
const char* kGood = R"({
    "objects": [
        {"name": "Room", "children": [
            {"prefab": "prefabs/lamp.json", "name": "Lamp1", "position": [1, 0, 0],
             "components": [{"type": "Probe", "counter": 3}],
             "override": {"Bulb": {"active": false}}},
            {"name": "Switch", "layer": "Things",
             "components": [{"type": "Probe", "label": "switch", "target": "Room/Lamp1/Bulb"}]}
        ]}
    ]
})";

// The world sits behind a pointer so that it can be created after the files are written. It is
// declared after dir and is therefore destroyed first, while its directory still exists. w() may
// be used only once SetUp has run.
class SceneFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        // The key "8" is the layer's index, so an object on "Things" reports layer 8.
        dir.write("settings/project.json",
                  R"({"layers": {"8": "Things"}, "tags": ["Interactable"]})");
        dir.write("prefabs/lamp.json", kLamp);
        dir.write("scenes/Good.json", kGood);
        dir.write("scenes/Other.json", R"({"objects": [{"name": "Elsewhere"}]})");
        tw = std::make_unique<TestWorld>(dir.path());
    }
    TempDir dir;
    std::unique_ptr<TestWorld> tw;
    engine::World& w() { return *tw->world; }
};

}  // namespace

TEST_F(SceneFiles, BuildsPrefabsOverridesAndReferences) {
    ASSERT_TRUE(w().loadScene("Good")) << w().lastSceneError();
    auto* lamp = w().findByPath("Room/Lamp1");
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ(lamp->tag(), "Interactable");
    // Room has no position of its own, so the lamp's world position equals the one given in the
    // scene.
    EXPECT_EQ(lamp->transform().position(), (engine::Vec3{1, 0, 0}));
    auto* probe = lamp->getComponent<Probe>();
    EXPECT_EQ(probe->counter, 3);
    EXPECT_EQ(probe->label, "lamp");  // merged, not replaced
    // The override has switched the bulb off, yet findByPath still returns it, as does the
    // reference; find() would skip an inactive object.
    EXPECT_EQ(probe->target.get(), w().findByPath("Room/Lamp1/Bulb"));
    EXPECT_FALSE(probe->target->activeSelf());
    auto* sw = w().findByPath("Room/Switch");
    EXPECT_EQ(sw->layer(), 8);
    EXPECT_EQ(sw->getComponent<Probe>()->target.get(), probe->target.get());
}

TEST_F(SceneFiles, BadFilesNameTheFileTheLineAndTheObject) {
    // Each string in contains must occur somewhere in the error: mostly file and line, then the
    // object's path, then the reason.
    struct Case {
        const char* scene;
        const char* contains[3];
    };
    const Case cases[] = {
        {"{\"objects\": [\n{\"name\": \"A\",,}]}", {"scenes/Bad.json:2", "syntax error", ""}},
        {"{\"objects\": [{\"name\": \"A\", \"children\": [\n{\"name\": \"B\", \"components\": "
         "[{\"type\": \"Nope\"}]}]}]}",
         {"scenes/Bad.json:2", "A/B", "unknown component type 'Nope'"}},
        {"{\"objects\": [{\"name\": \"A\", \"components\": [\n{\"type\": \"Probe\",\n \"colour\": "
         "1}]}]}",
         {"scenes/Bad.json:3", "A: ", "unknown field 'colour' of Probe"}},
        {"{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"Probe\",\n \"target\": "
         "\"Nowhere/X\"}]}]}",
         {"scenes/Bad.json:2", "A: ", "'Nowhere/X', which does not exist"}},
        {"{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"Probe\", \"counter\": "
         "\"many\"}]}]}",
         {"scenes/Bad.json:1", "Probe.counter", "expected an integer"}},
        {"{\"objects\": [{\"name\": \"A\", \"tag\": \"Nonsense\"}]}",
         {"scenes/Bad.json:1", "A: ", "unknown tag 'Nonsense'"}},
        {"{\"objects\": [{\"name\": \"A\", \"children\": [\n{\"prefab\": "
         "\"prefabs/missing.json\"}]}]}",
         {"scenes/Bad.json:2", "A: ", "prefab 'prefabs/missing.json' does not exist"}},
        {"{\"objects\": [{\"prefab\": \"prefabs/lamp.json\", \"override\": {\"Bulb/Nope\": {}}}]}",
         {"scenes/Bad.json:1", "Lamp", "override names 'Bulb/Nope'"}},
        {"{\"objects\": [{\"nam\": \"A\"}]}",
         {"scenes/Bad.json:1", "every object needs a \"name\"", ""}},
    };
    // A good scene must be active first, so there is something the failed loads could damage.
    ASSERT_TRUE(w().loadScene("Other"));
    for (const auto& c : cases) {
        // The same path is rewritten for each case, so a loader that kept the earlier text would
        // report the wrong error.
        dir.write("scenes/Bad.json", c.scene);
        EXPECT_FALSE(w().loadScene("Bad")) << c.scene;
        for (const char* part : c.contains)
            EXPECT_NE(w().lastSceneError().find(part), std::string::npos) << w().lastSceneError();
        // Nothing half-built: the scene that was there stays.
        EXPECT_EQ(w().activeSceneName(), "Other");
        EXPECT_NE(w().find("Elsewhere"), nullptr);
    }
    // A mistake inside a prefab is reported with the prefab's own file, line and object, not with
    // those of the scene that uses it.
    dir.write("prefabs/broken.json",
              "{\"name\": \"P\", \"components\": [\n{\"type\": \"Probe\", \"x\": 1}]}");
    dir.write("scenes/Bad.json", "{\"objects\": [{\"prefab\": \"prefabs/broken.json\"}]}");
    EXPECT_FALSE(w().loadScene("Bad"));
    EXPECT_NE(w().lastSceneError().find("prefabs/broken.json:2: P: unknown field 'x'"),
              std::string::npos)
        << w().lastSceneError();
}

TEST_F(SceneFiles, ASceneChangeEndsTheOldSceneButNotPersistentObjects) {
    std::vector<std::string> journal;
    Probe::journal = &journal;
    ASSERT_TRUE(w().loadScene("Good"));
    auto* keeper = w().createObject("Keeper");
    keeper->addComponent<Probe>();
    w().markPersistent(keeper);
    auto* lampProbe = w().findByPath("Room/Lamp1")->getComponent<Probe>();
    // Both calls are due in one second. The scene changes after a single frame, so the lamp's call
    // must die with the lamp while the keeper's still fires during the two seconds that follow.
    lampProbe->invoke("Bump", 1.0);
    keeper->getComponent<Probe>()->invoke("Bump", 1.0);
    tw->frames(1);
    ASSERT_TRUE(w().loadScene("Other"));
    tw->seconds(2);
    // The journal is local but the world lives on until the fixture ends, so the pointer is
    // cleared before Keeper's last hooks could write to it.
    Probe::journal = nullptr;
    // Entries carry the Probe's label when it has one, hence "lamp" rather than Lamp1; the keeper
    // has no label and appears under its object name.
    EXPECT_NE(std::find(journal.begin(), journal.end(), "lamp.onDestroy"), journal.end());
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "lamp.Bump"), 0);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "Keeper.Bump"), 1);
    EXPECT_NE(w().find("Keeper"), nullptr);
    EXPECT_EQ(w().find("Lamp1"), nullptr);
}

TEST_F(SceneFiles, BackgroundLoadsHoldActivationAtNinetyPercent) {
    ASSERT_TRUE(w().loadScene("Other"));
    auto load = w().loadSceneAsync("Good");
    load->setAllowSceneActivation(false);
    float last = 0;
    // The limit of 600 frames turns a stuck load into a failed check instead of an endless loop.
    // Progress may pause but must not go back.
    for (int i = 0; i < 600 && load->progress() < 0.9f; ++i) {
        tw->frames(1);
        EXPECT_GE(load->progress(), last);
        last = load->progress();
    }
    EXPECT_FLOAT_EQ(load->progress(), 0.9f);
    // Further frames must not finish the load while activation is held: progress stops at 0.9 and
    // the old scene stays active.
    tw->frames(5);
    EXPECT_FALSE(load->isDone());
    EXPECT_EQ(w().activeSceneName(), "Other");
    EXPECT_EQ(w().find("Lamp1"), nullptr);  // built, but not yet part of the world
    load->setAllowSceneActivation(true);
    // Since the objects are already built, one frame after permission is enough to switch scenes.
    tw->frames(1);
    EXPECT_TRUE(load->isDone());
    EXPECT_FLOAT_EQ(load->progress(), 1.0f);
    EXPECT_EQ(w().activeSceneName(), "Good");
    EXPECT_NE(w().find("Lamp1"), nullptr);
}

TEST_F(SceneFiles, ABackgroundLoadOfABadFileFailsAndLeavesTheSceneAlone) {
    ASSERT_TRUE(w().loadScene("Other"));
    dir.write("scenes/Bad.json",
              "{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"Nope\"}]}]}");
    auto load = w().loadSceneAsync("Bad");
    // The failure appears on the handle after some frames, not at the call, so the loop polls for
    // it with a limit of 300 frames.
    for (int i = 0; i < 300 && !load->failed(); ++i)
        tw->frames(1);
    EXPECT_TRUE(load->failed());
    EXPECT_NE(load->error().find("unknown component type 'Nope'"), std::string::npos);
    EXPECT_EQ(w().activeSceneName(), "Other");
}
