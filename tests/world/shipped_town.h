/*
 * Starts the whole game app for each test and gives the test body short calls to enter a level,
 * step time, look objects up by scene path and compare places. SetUp makes the app, then play
 * loads the gameplay scene, which must happen before a test uses the player or the UI helpers. The
 * helpers that start a level or move the player step frames themselves, so a test can look at the
 * result at once.
 */
#pragma once
// The shipped game on a fresh data folder, headless, for tests of the real town: levels are
// played from their first controlled frame (the opening skipped).
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "apps/cafe/game_app.h"
#include "game/gameplay/game_play_handler.h"
#include "game/gameplay/ui_manager.h"
#include "game/state/game_manager.h"
#include "tests/support/game_options.h"
#include "tests/support/test_world.h"

namespace world_test {

using engine::Vec3;

class ShippedTown : public ::testing::Test {
  public:
    void SetUp() override {
        cafe::Options o = testing_support::headlessGameOptions(data.path(), 1);
        o.ads = "none";
        o.backend = "off";
        std::string error;
        app = cafe::GameApp::create(o, "world_tests", error);
        ASSERT_TRUE(app) << error;
        world().log().setEcho(false);
        frames(2);
    }
    // A failed ASSERT leaves only this helper; the test body still runs on after it.
    void play(int level) {
        ASSERT_TRUE(game::GameManager::instance);
        game::GameManager::instance->Level = level;
        game::GameManager::instance->ChangeScene("GamePlay");
        frames(2);
        ASSERT_TRUE(game::GamePlayHandler::instance) << world().lastSceneError();
        game::GamePlayHandler::instance->SkipStartCutCam();
        frames(2);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            app->frame(1.0 / 60.0);
    }
    engine::World& world() { return app->world(); }
    // Throws on a missing object so that it can return a reference; the message carries the path.
    engine::GameObject& at(const std::string& path) {
        engine::GameObject* o = world().findByPath(path);
        if (!o) throw std::runtime_error("no object at " + path);
        return *o;
    }
    engine::GameObject& player() { return at("Player"); }
    bool fadeShown() { return game::UIManager::instance->FadeInImage->gameObject().activeSelf(); }
    bool minimapDrawn() { return game::UIManager::instance->MiniMap->enabled(); }
    // As the driver's goto does: feet where the zone stands on the ground.
    void walkInto(const std::string& zone) {
        // Only x and z come from the zone: one centred at y 1 is still entered at 0.05.
        Vec3 p = at(zone).transform().position();
        player().transform().setPosition({p.x, 0.05f, p.z});
        frames(2);
    }
    void expectAt(const std::string& point) {
        Vec3 got = player().transform().position(), want = at(point).transform().position();
        EXPECT_NEAR(got.x, want.x, 0.01f) << point;
        EXPECT_NEAR(got.z, want.z, 0.01f) << point;
        EXPECT_NEAR(got.y, want.y, 0.1f) << point << ": standing on its floor";
        EXPECT_NEAR(player().transform().eulerAngles().y, at(point).transform().eulerAngles().y,
                    0.01f);
    }

    // Declared before app, so it is destroyed after it and the folder outlives the running game.
    testing_support::TempDir data;
    std::unique_ptr<cafe::GameApp> app;
};

}  // namespace world_test
