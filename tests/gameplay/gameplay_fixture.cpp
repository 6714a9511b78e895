#include "gameplay_fixture.h"

#include <stdexcept>

#include "engine/audio/audio_clip.h"
#include "engine/nav/nav_world.h"
#include "engine/render/camera.h"
#include "engine/setup.h"
#include "game/game_setup.h"

namespace gameplay_test {

namespace {

const char* kClips[] = {"MainMenuClip",         "GamePlayClip",    "GenericButtonClip",
                        "LockedButton",         "LevelFailedClip", "LevelSuccessClip",
                        "PurchaseError",        "AddCash",         "InCafe",
                        "RewardedVideoWatched", "DoorOpenCLose",   "HelloSirMale",
                        "HelloSirFeMale"};

}  // namespace

GameplayTest::GameplayTest(bool navigation, const char* boot) {
    engine::registerEngineTypes(registry);
    game::registerGameTypes(registry);
    engine::WorldConfig cfg;
    cfg.assetsRoot = CAFE_SOURCE_DIR "/tests/gameplay/fixtures";
    cfg.echoLog = false;
    cfg.seed = 7;
    world = std::make_unique<engine::World>(registry, cfg);
    engine::installEngine(*world);
    physics = &world->install<engine::PhysicsWorld>(*world);
    if (navigation) world->install<engine::NavWorld>(*world);
    game::installGame(*world);
    // Silent clips under the registry's paths: what plays is seen in the audio reports.
    for (const char* c : kClips)
        world->assets().put<engine::AudioClip>(std::string("audio/") + c + ".wav",
                                               engine::AudioClip::silent(c));
    EXPECT_TRUE(world->loadScene(boot)) << world->lastSceneError();
    world->step(0);
}

GameplayTest::~GameplayTest() = default;

void GameplayTest::play(int level, const std::function<void(game::GameData&)>& setup) {
    ASSERT_TRUE(game::GameManager::instance);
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
    box->size = size;
    box->isTrigger = trigger;
    return o;
}

void GameplayTest::look(engine::Vec3 eye, engine::Vec3 target) {
    engine::Camera* cam = engine::Camera::main(*world);
    ASSERT_NE(cam, nullptr) << "no main camera (is the player on?)";
    cam->transform().setPosition(eye);
    cam->transform().lookAt(target);
}

}  // namespace gameplay_test
