/*
 * Builds a world from the fixture scenes and drives it by hand, with no real clock. The
 * constructor starts the boot scene, play() prepares the level and the record and then loads the
 * gameplay scene, and frames() moves time on in fixed steps. The director and the UI are reached
 * through global instances, so play() has to run before any helper that uses them.
 */
#include "gameplay_fixture.h"

#include <stdexcept>

#include "engine/audio/audio_clip.h"
#include "engine/nav/nav_world.h"
#include "engine/render/camera.h"
#include "game/game_setup.h"
#include "tests/support/game_world.h"

namespace gameplay_test {

GameplayTest::GameplayTest(bool navigation, const char* boot) {
    testing_support::GameWorldOptions o;
    o.assetsRoot = CAFE_SOURCE_DIR "/tests/gameplay/fixtures";
    // A fixed seed keeps the random choices the same from run to run.
    o.seed = 7;
    o.navigation = navigation;
    o.boot = boot;
    world = testing_support::makeGameWorld(registry, o);
    physics = world->get<engine::PhysicsWorld>();
}

GameplayTest::~GameplayTest() = default;

void GameplayTest::play(int level, const std::function<void(game::GameData&)>& setup) {
    ASSERT_TRUE(game::GameManager::instance);
    // The level and the record are set before loading, so the scene's start and its first frame
    // already see them.
    game::GameManager::instance->Level = level;
    if (setup) setup(record());
    ASSERT_TRUE(world->loadScene("GamePlay")) << world->lastSceneError();
    frames(1);
    ASSERT_TRUE(game::GamePlayHandler::instance);
    ASSERT_TRUE(game::UIManager::instance);
}

void GameplayTest::skipOpening() {
    director().SkipStartCutCam();
    frames(1);
}

void GameplayTest::frames(int n) {
    for (int i = 0; i < n; ++i)
        world->step(1.0 / 60.0);
}

engine::GameObject& GameplayTest::named(const std::string& path) {
    engine::GameObject* o = world->findByPath(path);
    // Throwing lets callers chain on the returned reference, and the test framework reports the
    // exception as a failure.
    if (!o) throw std::runtime_error("no object at " + path);
    return *o;
}

std::vector<std::string> GameplayTest::audio() const {
    std::vector<std::string> out;
    if (auto* a = world->get<engine::AudioSystem>())
        for (const auto& e : a->events())
            out.push_back(e.source + " " + e.op + " " + e.clip);
    return out;
}

int GameplayTest::effectCount(const std::string& clip) const {
    int n = 0;
    // The whole entry must match, so the same clip from another source or by another operation is
    // not counted.
    for (const std::string& e : audio())
        if (e == "effects oneshot " + clip) ++n;
    return n;
}

std::string GameplayTest::savedRecord() const {
    return world->prefs().getString("GameData");
}

engine::GameObject* GameplayTest::thing(const std::string& name, engine::Vec3 pos,
                                        engine::Vec3 size, bool trigger) {
    engine::GameObject* o = world->createObject(name);
    o->transform().setPosition(pos);
    auto* box = o->addComponent<engine::BoxCollider>();
    box->setSize(size);
    box->setTrigger(trigger);
    return o;
}

void GameplayTest::look(engine::Vec3 eye, engine::Vec3 target) {
    engine::Camera* cam = engine::Camera::main(*world);
    ASSERT_NE(cam, nullptr) << "no main camera (is the player on?)";
    cam->transform().setPosition(eye);
    cam->transform().lookAt(target);
}

}  // namespace gameplay_test
