// The advertising at the edges of a level: the banner goes when a level starts, and the
// pause, win and lose panels ask for an interstitial.
#include "game/ads/monetization_manager.h"
#include "gameplay_fixture.h"
#include "services/ads/ad_services.h"

namespace gameplay_test {
namespace {

class Ads : public GameplayTest {
  public:
    Ads() : GameplayTest(false, "BootWithAds") {}

  protected:
    // As the menus do before a level.
    void loadInterstitial() {
        game::MonetizationManager::instance->RequestInterstitialAds();
        seconds(3);
    }
    services::ads::OverlayState overlay() {
        return world->get<services::ads::AdServices>()->overlay();
    }
};

TEST_F(Ads, TheBannerGoesWhenALevelStarts) {
    game::MonetizationManager::instance->showBannerAd();
    seconds(3);
    ASSERT_EQ(overlay().banners.size(), 1u);
    play(1);
    EXPECT_TRUE(overlay().banners.empty());
}

TEST_F(Ads, TheWinPanelAsksForAnInterstitial) {
    loadInterstitial();
    play_and_skip(4);
    EXPECT_FALSE(overlay().fullScreen);
    ui().OpenWinPanel(4000, 4500);
    frames(1);
    EXPECT_TRUE(overlay().fullScreen);
}

TEST_F(Ads, ThePausePanelAsksForAnInterstitial) {
    loadInterstitial();
    play_and_skip(1);
    ui().OpenPausePanel();
    frames(1);
    EXPECT_TRUE(overlay().fullScreen);
}

}  // namespace
}  // namespace gameplay_test
