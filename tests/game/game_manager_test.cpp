/*
 * Checks that one manager and one singleton exist per world, through scene reloads, first use,
 * destruction and duplicates. Each test builds a GameWorld over a temporary folder, acts on it,
 * and then reads the instance pointers and the world's log. The exact log wording is part of what
 * is tested.
 */
#include <gtest/gtest.h>

#include "engine/setup.h"
#include "game/game_setup.h"
#include "game/state/game_manager.h"
#include "game/state/singleton.h"
#include "tests/support/test_world.h"

using testing_support::TempDir;

namespace {

// An empty component, so that the tests below exercise the Singleton template alone. GameWorld
// must register it by name along with the game's types.
class Jukebox : public game::Singleton<Jukebox> {};

struct GameWorld {
    explicit GameWorld(const std::string& assets) {
        engine::registerEngineTypes(registry);
        game::registerGameTypes(registry);
        engine::registerType<Jukebox>(registry, "Jukebox");
        engine::WorldConfig cfg;
        cfg.assetsRoot = assets;
        cfg.echoLog = false;
        world = std::make_unique<engine::World>(registry, cfg);
        game::installGame(*world);
    }
    // Declared before the world, which is built from it, so that it is destroyed after the world.
    engine::Registry registry;
    std::unique_ptr<engine::World> world;
};

}  // namespace

TEST(GameManager, AReloadedCopyDestroysItselfAndTheLevelSurvives) {
    TempDir dir;
    dir.write("data/GameData.json", R"({"Cash": 5, "name": "GameData"})");
    dir.write(
        "scenes/Boot.json",
        R"({"objects": [{"name": "GM", "components": [{"type": "GameManager", "Gdata": "data/GameData.json"}]}]})");
    dir.write("scenes/Other.json", R"({"objects": [{"name": "Other"}]})");
    GameWorld g(dir.path());
    ASSERT_TRUE(g.world->loadScene("Boot"));
    game::GameManager* first = game::GameManager::instance.get();
    ASSERT_NE(first, nullptr);
    // Marks this copy: a manager newly built from the scene file would not have level 4, so
    // finding it later proves which one survived.
    first->Level = 4;
    EXPECT_EQ(first->Gdata->Cash, 5);
    first->ChangeScene("Other");
    ASSERT_TRUE(g.world->loadScene("Boot"));
    // Loading Boot again brings a second GameManager; this frame lets its removal finish before
    // the components are counted.
    g.world->step(1.0 / 60);
    EXPECT_EQ(game::GameManager::instance.get(), first);
    EXPECT_EQ(game::GameManager::instance->Level, 4);
    EXPECT_EQ(g.world->findComponents<game::GameManager>().size(), 1u);
    // Every holder of the record shares the one object.
    EXPECT_EQ(g.world->assets().load<game::GameData>("data/GameData.json").get(),
              first->Gdata.get());
}

TEST(Singleton, CreatesOnceLogsOnceAndRefusesAfterShutdownBegins) {
    TempDir dir;
    GameWorld g(dir.path());
    engine::Log& log = g.world->log();
    Jukebox* a = Jukebox::Instance(*g.world);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->gameObject().name(), "(singleton) Jukebox");
    EXPECT_TRUE(g.world->isPersistent(&a->gameObject()));
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(
        log.linesSince(0)[0].text,
        "[Singleton] An instance of Jukebox is needed in the scene, so '(singleton) Jukebox' was "
        "created to persist across scene loads.");
    EXPECT_EQ(Jukebox::Instance(*g.world), a);
    EXPECT_EQ(log.size(), 1u);

    g.world->destroy(&a->gameObject());
    // Carries out the pending destruction without moving game time on. From then on the singleton
    // is refused, so the next call returns null and logs why instead of creating another.
    g.world->step(0);
    EXPECT_EQ(Jukebox::Instance(*g.world), nullptr);
    EXPECT_EQ(log.linesSince(1).at(0).text,
              "[Singleton] Instance 'Jukebox' already destroyed on application quit. Won't create "
              "again - "
              "returning null.");
}

TEST(Singleton, UsesOneFoundInTheSceneAndComplainsAboutTwo) {
    TempDir dir;
    GameWorld g(dir.path());
    auto* placed = g.world->createObject("Placed")->addComponent<Jukebox>();
    EXPECT_EQ(Jukebox::Instance(*g.world), placed);
    EXPECT_EQ(g.world->log().linesSince(0).back().text,
              "[Singleton] Using instance already created: Placed");

    // The first world is still alive here. If the singleton's state were shared between worlds,
    // the call below would give back the component placed in g and not the one in h.
    GameWorld h(dir.path());  // a new run starts afresh
    auto* one = h.world->createObject("One")->addComponent<Jukebox>();
    h.world->createObject("Two")->addComponent<Jukebox>();
    // With two in the scene the first one created is still returned; the duplicate is only
    // reported in the log.
    EXPECT_EQ(Jukebox::Instance(*h.world), one);
    EXPECT_EQ(
        h.world->log().linesSince(0).back().text,
        "[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
        "Reopening the scene might fix it.");
}
