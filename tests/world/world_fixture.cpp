/*
 * Builds a small game world from test fixtures and drives it in fixed steps. The constructor makes
 * the world, play loads the scene and leaves the player in control, and the other methods move the
 * player or read back what the game did. play has to come before the player helpers, since they
 * look objects up in the loaded scene.
 */
#include "world_fixture.h"

#include <algorithm>
#include <stdexcept>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/first_person_controller.h"
#include "game/game_setup.h"
#include "game/state/game_manager.h"
#include "tests/support/game_world.h"

namespace world_test {

// registry is declared ahead of world in the class, so it outlives the world built from it.
WorldTest::WorldTest() {
    testing_support::GameWorldOptions o;
    o.assetsRoot = CAFE_SOURCE_DIR "/tests/world/fixtures";
    o.seed = 3;
    o.clips = {"GamePlayClip", "GenericButtonClip", "HelloSirMale", "HelloSirFeMale", "Boss"};
    world = testing_support::makeGameWorld(registry, o);
}

WorldTest::~WorldTest() = default;

void WorldTest::play(int level) {
    ASSERT_TRUE(game::GameManager::instance);
    game::GameManager::instance->Level = level;
    ASSERT_TRUE(world->loadScene("GamePlay")) << world->lastSceneError();
    frames(1);
    ASSERT_TRUE(game::GamePlayHandler::instance);
    ASSERT_TRUE(game::UIManager::instance);
    // Relies on the instance check above, as director dereferences the pointer without a test of
    // its own.
    director().SkipStartCutCam();
    frames(1);
    ASSERT_TRUE(player().activeInHierarchy());
}

void WorldTest::frames(int n) {
    for (int i = 0; i < n; ++i)
        world->step(1.0 / 60.0);
}

engine::GameObject& WorldTest::named(const std::string& path) {
    engine::GameObject* o = world->findByPath(path);
    if (!o) throw std::runtime_error("no object at " + path);
    return *o;
}

void WorldTest::walkTo(engine::Vec3 pos) {
    // A target at y 1.2 puts the player's position at y 0.2.
    player().transform().setPosition(pos - engine::Vec3{0, 1, 0});  // feet below the point
    frames(2);
}

bool WorldTest::controlsOn() {
    engine::GameObject& p = player();
    return p.getComponent<engine::CharacterController>()->enabled() &&
           p.getComponent<engine::FirstPersonController>()->enabled() &&
           named("Canvas/MainPanel").activeSelf();
}

std::vector<std::string> WorldTest::audio() const {
    std::vector<std::string> out;
    // Without an audio system the list stays empty, and count then gives 0 for whatever it is
    // asked.
    if (auto* a = world->get<engine::AudioSystem>())
        for (const auto& e : a->events())
            out.push_back(e.source + " " + e.op + " " + e.clip);
    return out;
}

// Compares whole entries, so a clip name without its source and op counts nothing.
int WorldTest::count(const std::string& report) const {
    auto a = audio();
    return static_cast<int>(std::count(a.begin(), a.end(), report));
}

}  // namespace world_test
