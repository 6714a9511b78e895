/*
 * Drives a game world from a test: it loads the gameplay scene, steps it in frames of 1/60 s, and
 * reads back objects, sounds, log lines and saved preferences. A test calls play() first, which
 * sets the level and edits the record before restart() loads the scene, so the scene's start sees
 * both. The world, with its record and preferences, belongs to one test and outlives each scene
 * load. Touches pass through the input system and run two frames, while press() clicks the button
 * directly and runs none.
 */
#include "shops_fixture.h"

#include <cstdlib>
#include <stdexcept>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/core/json.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "game/game_setup.h"
#include "tests/support/game_world.h"

namespace shops_test {

ShopsTest::ShopsTest() {
    testing_support::GameWorldOptions o;
    o.assetsRoot = CAFE_SOURCE_DIR "/tests/shops/fixtures";
    // Set to any value, even an empty one, the variable turns the echo on.
    o.echoLog = std::getenv("SHOPS_ECHO") != nullptr;
    o.seed = 11;
    // The registry is declared before the world in the class, so it is built first and destroyed
    // after it.
    world = testing_support::makeGameWorld(registry, o);
}

ShopsTest::~ShopsTest() = default;

void ShopsTest::play(int level, const std::function<void(game::GameData&)>& setup) {
    // A failed ASSERT returns from this helper alone, and the calling test carries on.
    ASSERT_TRUE(game::GameManager::instance);
    game::GameManager::instance->Level = level;
    if (setup) setup(record());
    restart();
    director().SkipStartCutCam();
    frames(1);
}

void ShopsTest::restart() {
    ASSERT_TRUE(world->loadScene("GamePlay")) << world->lastSceneError();
    frames(1);
    ASSERT_TRUE(game::GamePlayHandler::instance);
    ASSERT_TRUE(game::UIManager::instance);
}

void ShopsTest::frames(int n) {
    for (int i = 0; i < n; ++i)
        world->step(1.0 / 60.0);
}

engine::GameObject& ShopsTest::named(const std::string& path) {
    engine::GameObject* o = world->findByPath(path);
    // Throws because a function that returns a reference can't use ASSERT; the test framework
    // reports the exception as a failure of the test.
    if (!o) throw std::runtime_error("no object at " + path);
    return *o;
}

engine::Button& ShopsTest::button(const std::string& path) {
    auto* b = named(path).getComponent<engine::Button>();
    if (!b) throw std::runtime_error("no button at " + path);
    return *b;
}

void ShopsTest::press(const std::string& path) {
    button(path).click();
}

bool ShopsTest::shown(const std::string& item) {
    engine::GameObject& o = named(item);
    // Without this, an object with no children would pass the loop untested and count as shown.
    if (o.childCount() == 0) return false;
    for (const auto& part : o.children()) {
        auto* collider = part->getComponent<engine::Collider>();
        auto* renderer = part->getComponent<engine::MeshRenderer>();
        if (!collider || !renderer || !collider->enabled() || !renderer->enabled()) return false;
    }
    return true;
}

int ShopsTest::effectCount(const std::string& clip) const {
    int n = 0;
    if (auto* a = world->get<engine::AudioSystem>())
        for (const auto& e : a->events())
            if (e.source == "effects" && e.op == "oneshot" && e.clip == clip) ++n;
    return n;
}

bool ShopsTest::logged(const std::string& text) const {
    for (const engine::LogLine& line : world->log().linesSince(0))
        if (line.text.find(text) != std::string::npos) return true;
    return false;
}

engine::Value ShopsTest::saved() const {
    std::string text = world->prefs().getString("GameData");
    if (text.empty()) return engine::Value();
    engine::JsonResult r = engine::parseJson(text);
    // EXPECT and not ASSERT, which needs a void function. An unreadable record fails the test, and
    // the value is still returned.
    EXPECT_TRUE(r.ok()) << r.describe();
    return r.value;
}

std::string ShopsTest::shows(const std::string& surface) {
    auto* r = named(surface).getComponent<engine::MeshRenderer>();
    if (!r || !r->material().mainTexture) return "";
    return r->material().mainTexture.path();
}

void ShopsTest::touchObject(const std::string& path) {
    engine::Camera* cam = engine::Camera::main(*world);
    ASSERT_NE(cam, nullptr) << "no main camera";
    // Aims at the object's origin, so that point must be in the camera's view with nothing else in
    // front of it.
    touchPoint(cam->worldToScreenPoint(named(path).transform().position()));
}

void ShopsTest::touchPoint(engine::Vec2 pixel) {
    auto* input = world->get<engine::Input>();
    ASSERT_NE(input, nullptr);
    // Static, so each tap in the test process gets an id of its own and can't be taken for an
    // earlier touch.
    static int nextId = 100;
    int id = nextId++;
    input->touchDown(id, pixel);
    input->touchUp(id, pixel);
    frames(2);  // the frame it begins in, and the one it ends in
}

}  // namespace shops_test
