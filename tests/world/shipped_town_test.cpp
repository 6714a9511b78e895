// The door zones and markers as the shipped gameplay scene places them: every building can be
// walked into and out of (the points are clear of the zones, on a floor, facing the right
// way), the office's zone is on only in level 0, and the markers bob over their places.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "apps/cafe/game_app.h"
#include "engine/audio/audio_source.h"
#include "game/economy/ui_manager.h"
#include "game/gameplay/game_play_handler.h"
#include "game/state/game_manager.h"
#include "tests/support/test_world.h"

namespace world_test {
namespace {

using engine::Vec3;

class ShippedTown : public ::testing::Test {
  protected:
    void SetUp() override {
        cafe::Options o;
        o.headless = true;
        o.dataDir = data.path();
        o.assetsDir = CAFE_SOURCE_DIR "/assets";
        o.seed = 1;
        o.seedGiven = true;
        o.ads = "none";
        o.backend = "off";
        std::string error;
        app = cafe::GameApp::create(o, "world_tests", error);
        ASSERT_TRUE(app) << error;
        world().log().setEcho(false);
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
    engine::World& world() { return app->world(); }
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

    testing_support::TempDir data;
    std::unique_ptr<cafe::GameApp> app;
};

TEST_F(ShippedTown, EveryBuildingWithAWayOutIsWalkedIntoAndOutOf) {
    play(9);
    for (const char* building : {"ComputerShop", "LogoShop", "Home", "PawnShop"}) {
        SCOPED_TRACE(building);
        const std::string zones = std::string("DoorZones/") + building;
        walkInto(zones + "Entry");
        ASSERT_TRUE(fadeShown());
        frames(250);
        EXPECT_FALSE(fadeShown());
        expectAt(zones + "Inside");
        EXPECT_FALSE(minimapDrawn());

        walkInto(zones + "Exit");
        ASSERT_TRUE(fadeShown());
        frames(250);
        EXPECT_FALSE(fadeShown());
        expectAt(zones + "Outside");
        EXPECT_TRUE(minimapDrawn());
        frames(120);
        EXPECT_FALSE(fadeShown()) << "standing outside, no zone takes the player back in";
        expectAt(zones + "Outside");
    }
}

TEST_F(ShippedTown, TheOfficeZoneIsOnOnlyInLevelZeroAndLeadsIn) {
    play(1);
    EXPECT_FALSE(at("DoorZones/OfficeEntry").activeInHierarchy());
    play(0);
    ASSERT_TRUE(at("DoorZones/OfficeEntry").activeInHierarchy());
    walkInto("DoorZones/OfficeEntry");
    ASSERT_TRUE(fadeShown());
    frames(250);
    EXPECT_FALSE(fadeShown());
    expectAt("DoorZones/OfficeInside");
    EXPECT_FALSE(minimapDrawn());
    EXPECT_TRUE(at("Town/Office/OfficeMusic").getComponent<engine::AudioSource>()->enabled())
        << "the level's first object plays the office's music";
}

TEST_F(ShippedTown, MarkersBobOverTheirPlaces) {
    play(1);  // the café's marker
    engine::GameObject& pin = at("Town/Cafe/CafeMarker/Bob/Pin");
    const Vec3 start = pin.transform().position();
    float lo = start.x, hi = start.x;
    for (int i = 0; i < 150; ++i) {
        frames(1);
        Vec3 p = pin.transform().position();
        lo = std::min(lo, p.x);
        hi = std::max(hi, p.x);
        EXPECT_FLOAT_EQ(p.y, start.y);
        EXPECT_FLOAT_EQ(p.z, start.z);
    }
    EXPECT_NEAR(hi - lo, 0.6f, 0.01f) << "it sways sideways, 0.6 each way";
    EXPECT_NEAR((hi + lo) / 2, 20.0f, 0.31f) << "over the café's door";
}

}  // namespace
}  // namespace world_test
