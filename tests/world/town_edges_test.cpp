// The town holds whoever plays in it: every car, at full throttle in any of 16 directions for
// 20 s, stays on the ground of the town and on its wheels (or, if it ends up on its side, can
// still be left), and a walker pushed against any edge stays in. Driven with the driver's own
// key and tap commands, as a player at the keyboard would.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "apps/cafe/driver/driver.h"
#include "apps/cafe/game_app.h"
#include "engine/core/json.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/vehicle_controller.h"
#include "game/gameplay/game_play_handler.h"
#include "game/state/game_data.h"
#include "game/state/game_manager.h"
#include "tests/support/game_options.h"
#include "tests/support/test_world.h"

namespace world_test {
namespace {

using engine::Vec3;

// The ground the town stands on: 170 x 130 around the crossroads, its top at y = 0.
constexpr float kHalfX = 85, kHalfZ = 65;

class TownEdges : public ::testing::Test {
  protected:
    void SetUp() override {
        cafe::Options o = testing_support::headlessGameOptions(data.path(), 1);
        o.script = "-";
        o.ads = "none";
        o.backend = "off";
        std::string error;
        app = cafe::GameApp::create(o, "world_tests", error);
        ASSERT_TRUE(app) << error;
        app->world().log().setEcho(false);
        driver = std::make_unique<cafe::Driver>(*app);
        frames(2);
    }
    void play(int level) {
        ASSERT_TRUE(game::GameManager::instance);
        game::GameManager::instance->Level = level;
        game::GameManager::instance->ChangeScene("GamePlay");
        frames(2);
        ASSERT_TRUE(game::GamePlayHandler::instance);
        game::GamePlayHandler::instance->SkipStartCutCam();
        frames(2);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            app->frame(1.0 / 60.0);
    }
    engine::Value ask(const std::string& line) {
        auto r = engine::parseJson(driver->handleLine(line));
        EXPECT_TRUE(r.ok());
        return r.value;
    }
    void key(const char* name, bool down) {
        ask(std::string("{\"cmd\": \"key\", \"key\": \"") + name +
            "\", \"down\": " + (down ? "true" : "false") + "}");
    }
    engine::GameObject& at(const std::string& path) {
        engine::GameObject* o = app->world().findByPath(path);
        if (!o) throw std::runtime_error("no object at " + path);
        return *o;
    }
    static bool inTown(Vec3 p) {
        return std::fabs(p.x) <= kHalfX && std::fabs(p.z) <= kHalfZ && p.y > -0.5f;
    }
    // Set-up, not play: stand something at a place, turned to a heading, at rest.
    static void place(engine::GameObject& o, Vec3 p, float yaw) {
        o.transform().setPosition(p);
        o.transform().setEulerAngles({0, yaw, 0});
        if (auto* rb = o.getComponent<engine::Rigidbody>()) {
            rb->setVelocity({0, 0, 0});
            rb->setAngularVelocity({0, 0, 0});
        }
    }

    testing_support::TempDir data;
    std::unique_ptr<cafe::GameApp> app;
    std::unique_ptr<cafe::Driver> driver;
};

TEST_F(TownEdges, EveryCarAtFullThrottleInSixteenDirectionsStaysInTown) {
    game::GameManager::instance->Gdata->Cars = {"X8", "HeatC11"};
    for (const char* name : {"Carade", "X8", "HeatC11"}) {
        for (int k = 0; k < 16; ++k) {
            const float yaw = 22.5f * static_cast<float>(k);
            SCOPED_TRACE(std::string(name) + " heading " + std::to_string(yaw));
            play(5);
            game::GamePlayHandler::instance->CurrentCar = name;
            game::GamePlayHandler::instance->ShiftControlsFpsToCar(name);
            engine::GameObject& car = at(std::string("Car/") + name + "/" + name);
            place(car, {0, 0.3f, 0}, yaw);  // on the crossroads
            frames(30);

            key("W", true);
            frames(20 * 60);
            key("W", false);
            Vec3 end = car.transform().position();
            EXPECT_TRUE(inTown(end)) << "ended at " << end.x << ", " << end.y << ", " << end.z;
            const bool upright = car.transform().up().y > 0.5f;

            // Stop and get out, as a player would.
            key("Space", true);
            frames(4 * 60);
            key("Space", false);
            ask(R"({"cmd": "tap", "path": "CarCanvas/GetOutButton"})");
            frames(2);
            engine::GameObject& player = at("Player");
            EXPECT_TRUE(upright || player.activeInHierarchy())
                << "on its side or roof, and the player cannot get out";
            if (player.activeInHierarchy()) {
                EXPECT_TRUE(inTown(player.transform().position()));
            }
        }
    }
}

TEST_F(TownEdges, AWalkerPushedAgainstEveryEdgeStaysIn) {
    play(5);
    engine::GameObject& player = at("Player");
    struct Push {
        Vec3 from;
        float yaw;  // facing the edge
    };
    std::vector<Push> pushes;
    for (float x : {-70.0f, -35.0f, 0.0f, 35.0f, 70.0f}) {
        pushes.push_back({{x, 0.05f, kHalfZ - 4}, 0});     // north
        pushes.push_back({{x, 0.05f, -kHalfZ + 4}, 180});  // south
    }
    for (float z : {-50.0f, -25.0f, 0.0f, 25.0f, 50.0f}) {
        pushes.push_back({{kHalfX - 4, 0.05f, z}, 90});    // east
        pushes.push_back({{-kHalfX + 4, 0.05f, z}, 270});  // west
    }
    for (float sx : {-1.0f, 1.0f})  // into the corners
        for (float sz : {-1.0f, 1.0f})
            pushes.push_back(
                {{sx * (kHalfX - 4), 0.05f, sz * (kHalfZ - 4)}, std::atan2(sx, sz) * 57.29578f});
    for (const Push& p : pushes) {
        SCOPED_TRACE("from " + std::to_string(p.from.x) + ", " + std::to_string(p.from.z));
        place(player, p.from, 0);
        player.child(0)->transform().setEulerAngles({0, p.yaw, 0});
        frames(2);
        key("W", true);
        frames(5 * 60);  // 20 m and more at a walk: well past where the edge would be
        key("W", false);
        frames(2);
        Vec3 end = player.transform().position();
        EXPECT_TRUE(inTown(end)) << "ended at " << end.x << ", " << end.y << ", " << end.z;
    }
}

}  // namespace
}  // namespace world_test
