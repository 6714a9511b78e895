// The services as the game meets them: a subsystem of the world, stepped in real time.
#include <gtest/gtest.h>

#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "services/ads/ad_services.h"

namespace {

using namespace services::ads;

// The world is built from the registry and so is declared after it. The services are installed
// into the world, and ads is a plain pointer to them that is valid while the world lives.
struct WorldAds : ::testing::Test {
    WorldAds() : world(registry, config()) {
        AdSettings s;
        s.mode = AdMode::Ready;
        s.loadSeconds = 1;
        ads = &world.install<AdServices>(world, s);
    }
    // Static because the constructor calls it to build the world, before the fixture's members
    // exist.
    static engine::WorldConfig config() {
        engine::WorldConfig c;
        c.echoLog = false;
        return c;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            world.step(1.0 / 60);
    }
    engine::Registry registry;
    engine::World world;
    AdServices* ads;
};

TEST_F(WorldAds, TheGameFindsThemAndAPausedGameDoesNotHoldThem) {
    ASSERT_EQ(world.get<AdServices>(), ads);
    // At this scale 60 frames amount to about 0.0001 s of game time, far from the 1 s load, so the
    // ad can become ready only if loading runs on unscaled time.
    world.time().setTimeScale(0.0001f);  // a pause panel is open
    auto ad = ads->primary().createInterstitial("unit");
    ad->loadAd({});
    frames(60);
    EXPECT_TRUE(ad->isLoaded());
}

TEST_F(WorldAds, TheOverlayShowsBannersAndTheShownAd) {
    auto top = ads->primary().createBanner("unit/top", AdSize::SmartBanner, AdPosition::Top);
    auto bottom =
        ads->primary().createBanner("unit/bottom", AdSize::SmartBanner, AdPosition::BottomLeft);
    top->loadAd({});
    bottom->loadAd({});
    bottom->hide();
    ads->secondary().initialize("game-1");
    frames(60);
    // A snapshot: it does not follow later changes, so it is fetched again after the video is
    // shown. The hidden banner is left out of it even though its load time has passed.
    OverlayState o = ads->overlay();
    ASSERT_EQ(o.banners.size(), 1u);
    EXPECT_EQ(o.banners[0].adUnitId, "unit/top");
    EXPECT_EQ(o.banners[0].position, AdPosition::Top);
    EXPECT_FALSE(o.fullScreen);

    ads->secondary().show("rewardedVideo");
    frames(60);
    o = ads->overlay();
    ASSERT_TRUE(o.fullScreen);
    EXPECT_TRUE(o.fullScreen->rewarded);
    // 60 frames take one second off the rewarded length, which is read from the settings because
    // the fixture leaves it at its default.
    EXPECT_NEAR(o.fullScreen->secondsLeft, ads->settings().rewardedSeconds - 1, 1e-6);
    ads->closeShownAd();
    frames(1);
    EXPECT_FALSE(ads->overlay().fullScreen);
}

}  // namespace
