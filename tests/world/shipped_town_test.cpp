// The door zones and markers as the shipped gameplay scene places them: every building can be
// walked into and out of (the points are clear of the zones, on a floor, facing the right
// way), the office's zone is on only in level 0, and the markers bob over their places.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio_source.h"
#include "tests/world/shipped_town.h"

namespace world_test {
namespace {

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
