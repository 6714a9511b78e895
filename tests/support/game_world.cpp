/*
 * Builds a ready-to-use game world in a fixed order: types into the caller's registry, the world
 * over it, the engine and physics, navigation when asked, then the game. Sounds go in before the
 * start-up scene loads, and one step follows the load.
 */
#include "tests/support/game_world.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_clip.h"
#include "engine/nav/nav_world.h"
#include "engine/physics/physics_world.h"
#include "engine/setup.h"
#include "game/game_setup.h"

namespace testing_support {

std::unique_ptr<engine::World> makeGameWorld(engine::Registry& registry,
                                             const GameWorldOptions& o) {
    static const std::vector<std::string> kRegistryClips = {
        "MainMenuClip",    "GamePlayClip",         "GenericButtonClip", "LockedButton",
        "LevelFailedClip", "LevelSuccessClip",     "PurchaseError",     "AddCash",
        "InCafe",          "RewardedVideoWatched", "DoorOpenCLose",     "HelloSirMale",
        "HelloSirFeMale"};
    engine::registerEngineTypes(registry);
    game::registerGameTypes(registry);
    engine::WorldConfig cfg;
    cfg.assetsRoot = o.assetsRoot;
    cfg.echoLog = o.echoLog;
    cfg.seed = o.seed;
    auto world = std::make_unique<engine::World>(registry, cfg);
    engine::installEngine(*world);
    world->install<engine::PhysicsWorld>(*world);
    if (o.navigation) world->install<engine::NavWorld>(*world);
    game::installGame(*world);
    // A caller's list replaces the default names and is not added to them: with clips = {"Boss"},
    // just audio/Boss.wav is put.
    for (const std::string& c : o.clips.empty() ? kRegistryClips : o.clips)
        world->assets().put<engine::AudioClip>("audio/" + c + ".wav", engine::AudioClip::silent(c));
    // A failed load marks the test as failed but does not stop here, so the caller still gets a
    // world.
    EXPECT_TRUE(world->loadScene(o.boot)) << world->lastSceneError();
    world->step(0);
    return world;
}

}  // namespace testing_support
