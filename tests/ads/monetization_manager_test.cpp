// The ad manager against the stand-in services: mediation, RemoveAds gating, banners,
// interstitial reloads and the rewarded-video credit through the main menu.
#include <gtest/gtest.h>

#include "engine/setup.h"
#include "game/ads/monetization_manager.h"
#include "game/game_setup.h"
#include "game/menus/main_menu_handler.h"
#include "game/state/game_manager.h"
#include "tests/support/test_world.h"

namespace {

using game::MonetizationManager;
using services::ads::AdMode;
using services::ads::AdServices;
using services::ads::ShowResult;

// What varies between the tests. managerFields is pasted as raw JSON into the ad manager's
// component, so it must hold complete name and value pairs without a trailing comma.
struct AdSetup {
    AdMode mode = AdMode::Scripted;
    // A test that assigns this replaces the default, so SecondaryGameId is then absent unless the
    // test names it again.
    std::string managerFields = R"("SecondaryGameId": "game-1")";
    bool removeAds = false;
};

// A start-up scene with the game manager and the ad manager, and a menu scene with the
// main menu controller, over the stand-in services.
struct AdWorld {
    // Writes the data and scene files, registers the types, installs the ad services and the game,
    // then loads the start-up scene and runs one frame, after which the manager's instance must
    // exist. The checks are EXPECT because ASSERT can't be used in a constructor.
    explicit AdWorld(const AdSetup& s = {}) {
        dir.write("data/GameData.json", std::string(R"({"Cash": 1000, "RemoveAds": )") +
                                            (s.removeAds ? "true" : "false") +
                                            R"(, "name": "GameData"})");
        dir.write("scenes/Boot.json", R"({"objects": [
            {"name": "GM", "components": [{"type": "GameManager", "Gdata": "data/GameData.json"}]},
            {"name": "Ads", "components": [{"type": "MonetizationManager",
                "Gdata": "data/GameData.json", )" +
                                          s.managerFields + R"(}]}]})");
        dir.write("scenes/MainMenu.json", R"({"objects": [
            {"name": "Menu", "components": [{"type": "MainMenuHandler",
                "Gdata": "data/GameData.json", "MainPanel": "MainPanel", "CashText": "Cash"}]},
            {"name": "MainPanel", "active": false},
            {"name": "Cash", "components": [{"type": "Text"}]}]})");
        engine::registerEngineTypes(registry);
        game::registerGameTypes(registry);
        engine::WorldConfig cfg;
        cfg.assetsRoot = dir.path();
        cfg.echoLog = false;
        world = std::make_unique<engine::World>(registry, cfg);
        services::ads::AdSettings settings;
        settings.mode = s.mode;
        // The waits in the tests follow from these: 1 second to load, 2 for an interstitial, 3 for
        // a rewarded video.
        settings.loadSeconds = 1;
        settings.interstitialSeconds = 2;
        settings.rewardedSeconds = 3;
        ads = &world->install<AdServices>(*world, settings);
        game::installGame(*world);
        EXPECT_TRUE(world->loadScene("Boot"));
        frames(1);
        manager = MonetizationManager::instance.get();
        EXPECT_NE(manager, nullptr);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            world->step(1.0 / 60);
    }
    // Adding 0.5 rounds to the nearest frame: 3.1 seconds are 186 steps.
    void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }
    // A failed ASSERT leaves only this helper, not the calling test. manager was taken in the
    // start-up scene, so tests that use it after this call depend on the ad manager outliving that
    // scene.
    void toMenu() {
        ASSERT_TRUE(world->loadScene("MainMenu"));
        frames(1);
    }
    int cash() const { return game::GameManager::instance->Gdata->Cash; }
    bool logged(const std::string& line) const { return world->log().contains(line); }
    size_t count(const std::string& line) const { return world->log().count(line); }
    // Gives "" when no full-screen ad is up, which is how the tests check that nothing shows.
    std::string shownTitle() const {
        auto o = ads->overlay();
        return o.fullScreen ? o.fullScreen->title : "";
    }

    // Members are destroyed in reverse order, so the world goes before the registry and the
    // directory it was built with.
    testing_support::TempDir dir;
    engine::Registry registry;
    std::unique_ptr<engine::World> world;
    AdServices* ads = nullptr;
    MonetizationManager* manager = nullptr;
};

// Boots a new world for each authored number and checks both the manager's field and the banner
// that appears. 6 and 3 give TopRight and Center; 9 and -1 match no position and must end up at
// Bottom.
TEST(MonetizationManager, BannerPositionsMapByNameAndUnknownValuesKeepBottom) {
    struct Case {
        int authored;
        services::ads::AdPosition expected;
    };
    for (Case c :
         {Case{6, services::ads::AdPosition::TopRight}, Case{3, services::ads::AdPosition::Center},
          Case{9, services::ads::AdPosition::Bottom},
          Case{-1, services::ads::AdPosition::Bottom}}) {
        AdSetup s;
        s.managerFields =
            R"("BannerAdID": "unit/banner", "BannerAdPosition": )" + std::to_string(c.authored);
        AdWorld w(s);
        EXPECT_EQ(w.manager->BannerAdPOSITIONS, c.expected) << c.authored;
        w.ads->script(true, std::nullopt);
        w.manager->showBannerAd();
        w.frames(2);
        auto banners = w.ads->overlay().banners;
        // ASSERT rather than EXPECT, because the lines below index the first banner.
        ASSERT_EQ(banners.size(), 1u);
        EXPECT_EQ(banners[0].position, c.expected);
        EXPECT_EQ(banners[0].adUnitId, "unit/banner");
    }
}

TEST(MonetizationManager, OneBannerAtATimeAndHidingAtLevelStartRemovesIt) {
    AdSetup s;
    s.managerFields = R"("BannerAdID": "unit/banner")";
    AdWorld w(s);
    w.ads->script(true, std::nullopt);
    w.manager->HideBannerAd();  // none created yet: nothing happens
    w.manager->showBannerAd();
    w.manager->showBannerAd();  // the menu started twice without a level between
    w.frames(2);
    EXPECT_EQ(w.ads->overlay().banners.size(), 1u);
    w.manager->HideBannerAd();
    EXPECT_TRUE(w.ads->overlay().banners.empty());
    // Asks the network itself too, since a banner that only left the overlay would still be listed
    // here.
    EXPECT_TRUE(w.ads->primary().banners().empty());
}

// Covers both outcomes of the same call: while the ad is loading it makes a new request and shows
// nothing, and once the ad is loaded it shows it and logs the line once.
TEST(MonetizationManager, ShowInterstitialAdShowsALoadedOneOrRequestsAFreshOne) {
    AdWorld w;
    w.manager->RequestInterstitialAds();
    auto first = w.manager->interstitial;
    w.manager->showInterstitialAd();  // still loading
    EXPECT_NE(w.manager->interstitial, first) << "a new request replaces it";
    w.frames(2);
    EXPECT_EQ(w.shownTitle(), "");
    EXPECT_FALSE(w.logged("SHOW AD XXX"));

    // Lets the pending load finish; up to here it had no answer, which kept the ad in its loading
    // state.
    w.ads->script(true, std::nullopt);
    w.frames(1);
    auto loaded = w.manager->interstitial;
    ASSERT_TRUE(loaded->isLoaded());
    w.manager->showInterstitialAd();
    EXPECT_EQ(w.count("SHOW AD XXX"), 1u);
    w.frames(1);
    EXPECT_EQ(w.shownTitle(), "Interstitial");
    // The interstitial's configured length, after which it has closed without any input.
    w.seconds(2);
    EXPECT_EQ(w.shownTitle(), "");
    // Closing it started the next one loading.
    EXPECT_NE(w.manager->interstitial, loaded);
    w.frames(1);
    EXPECT_TRUE(w.manager->interstitial->isLoaded());
}

// The primary ad is requested only where the case has one, and an empty SecondaryGameId takes the
// other network out. The title tells which ad won: "Interstitial" is the primary's, "Video ad" the
// secondary's. The log line is expected only when the primary stands alone, so it also pins down
// the route taken.
TEST(MonetizationManager, MediationPrefersThePrimaryInterstitial) {
    struct Case {
        const char* name;
        bool primary, secondary;
        const char* shown;
        bool logs;
    };
    for (Case c : {Case{"both", true, true, "Interstitial", false},
                   Case{"primary only", true, false, "Interstitial", true},
                   Case{"secondary only", false, true, "Video ad", false},
                   Case{"neither", false, false, "", false}}) {
        AdSetup s;
        s.managerFields =
            c.secondary ? R"("SecondaryGameId": "game-1")" : R"("SecondaryGameId": "")";
        AdWorld w(s);
        w.ads->script(true, std::nullopt);
        if (c.primary) w.manager->RequestInterstitialAds();
        w.frames(1);
        w.manager->ShowInterstitialMediation();
        w.frames(1);
        EXPECT_EQ(w.shownTitle(), c.shown) << c.name;
        EXPECT_EQ(w.logged("SHOW AD XXX"), c.logs) << c.name;
    }
}

// Both networks are given what they need to show an ad, so the empty title is down to RemoveAds
// and not to a lack of ads. The rewarded video must still play and pay.
TEST(MonetizationManager, RemoveAdsShowsNoInterstitialButVideosStillPay) {
    AdSetup s;
    s.removeAds = true;
    AdWorld w(s);
    w.toMenu();
    w.ads->script(true, ShowResult::Finished);
    w.manager->RequestInterstitialAds();
    w.frames(1);
    w.manager->showInterstitialAd();
    w.manager->ShowInterstitialMediation();
    w.frames(1);
    EXPECT_EQ(w.shownTitle(), "");
    w.manager->ShowRewardedVideoMediation();
    w.frames(1);
    EXPECT_EQ(w.shownTitle(), "Rewarded video");
    // Covers the 3-second video and leaves about 0.7 seconds for the cash label's animation.
    w.seconds(3.7);
    EXPECT_GE(w.cash(), 2000);
    EXPECT_LE(w.cash(), 2999);
}

// Runs one video per outcome, with a second tap that must change nothing. Cash starts at 1000 and
// the accepted 2000 to 2999 means a credit of 1000 to 1999; two credits would make at least 3000,
// so the upper bound shows that only one was paid.
TEST(MonetizationManager, ASecondaryVideoCreditsOnlyWhenFinishedAndExactlyOnce) {
    struct Case {
        ShowResult result;
        const char* line;
        bool credited;
    };
    for (Case c : {Case{ShowResult::Finished, "The ad was successfully shown.", true},
                   Case{ShowResult::Skipped, "The ad was skipped before reaching the end.", false},
                   Case{ShowResult::Failed, "The ad failed to be shown.", false}}) {
        AdWorld w;
        w.toMenu();
        w.ads->script(true, c.result);
        w.frames(1);
        w.manager->ShowRewardedVideoMediation();
        w.manager->ShowRewardedVideoMediation();  // a second tap while it plays
        // Just past the video's 3 seconds, so its result line is in the log.
        w.seconds(3.1);
        EXPECT_EQ(w.count(c.line), 1u) << c.line;
        w.seconds(1);  // the cash label's animation
        if (c.credited) {
            EXPECT_GE(w.cash(), 2000);
            EXPECT_LE(w.cash(), 2999);
        } else {
            EXPECT_EQ(w.cash(), 1000) << c.line;
        }
        EXPECT_EQ(w.shownTitle(), "") << "nothing hangs";
        EXPECT_EQ(w.world->time().timeScale(), 1.0f);
    }
}

// The empty SecondaryGameId leaves the primary network as the only source, and the test follows
// one video from its load through its events to the load of the next.
TEST(MonetizationManager, APrimaryVideoLogsItsEventsCreditsOnceAndLoadsTheNext) {
    AdSetup s;
    s.mode = AdMode::Ready;
    s.managerFields = R"("SecondaryGameId": "", "RewardedAdID": "unit/rewarded")";
    AdWorld w(s);
    w.toMenu();
    w.manager->RequestRewardBasedVideo();  // what the menu does when it starts
    w.seconds(1);
    ASSERT_TRUE(w.manager->rewardBasedVideoAd->isLoaded());
    // Marks the place in the log so that the first video's Loaded event stays out of the
    // comparison below.
    size_t from = w.world->log().size();
    w.manager->ShowRewardedVideoMediation();
    // The video ends at about 3 seconds and the next load takes 1 more, so at 3.1 its Loaded event
    // is still to come and the list ends with Closed.
    w.seconds(3.1);
    std::vector<std::string> lines;
    for (const auto& l : w.world->log().linesSince(from))
        if (l.text.rfind("HandleRewardBasedVideo", 0) == 0) lines.push_back(l.text);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "HandleRewardBasedVideoOpened event received",
                         "HandleRewardBasedVideoStarted event received",
                         "HandleRewardBasedVideoRewarded event received for 10 coins",
                         "HandleRewardBasedVideoClosed event received",
                     }));
    // Brings the time since the call to 4.1 seconds, past the end of the next load at about 4.
    w.seconds(1);
    EXPECT_GE(w.cash(), 2000);
    EXPECT_LE(w.cash(), 2999);
    EXPECT_TRUE(w.logged("HandleRewardBasedVideoLoaded event received"));
    EXPECT_TRUE(w.manager->rewardBasedVideoAd->isLoaded()) << "the next video is ready";
}

TEST(MonetizationManager, APrimaryVideoThatFailsToLoadIsLogged) {
    AdSetup s;
    s.mode = AdMode::Ready;
    s.managerFields = R"("RewardedAdID": "")";
    AdWorld w(s);
    // An empty unit is never asked for; ask the network directly as a misconfigured build would.
    w.manager->rewardBasedVideoAd->loadAd({}, "");
    // One frame is enough: the refusal doesn't wait for the 1-second load time.
    w.frames(1);
    EXPECT_TRUE(w.logged(
        "HandleRewardBasedVideoFailedToLoad event received with message: Invalid request: the ad "
        "unit id is empty"));
}

// Waits 5 seconds first, well past the 1-second load time, so a slow load can't be why nothing
// shows. Then both the mediated and the direct call are tried, and neither may show an ad or
// change the cash.
TEST(MonetizationManager, NoReadyVideoMeansNothingHappens) {
    AdSetup s;
    s.mode = AdMode::None;
    AdWorld w(s);
    w.toMenu();
    w.seconds(5);
    w.manager->ShowRewardedVideoMediation();
    w.manager->ShowRewardeVideoAd();
    w.seconds(5);
    EXPECT_EQ(w.shownTitle(), "");
    EXPECT_EQ(w.cash(), 1000);
}

// Loading the start-up scene again brings a second ad manager with it. The first must remain the
// instance and be the only one left, or one video could be answered twice.
TEST(MonetizationManager, AReloadedStartUpSceneKeepsOneManager) {
    AdSetup s;
    s.mode = AdMode::Ready;
    AdWorld w(s);
    ASSERT_TRUE(w.world->loadScene("Boot"));
    w.frames(1);
    EXPECT_EQ(MonetizationManager::instance.get(), w.manager);
    EXPECT_EQ(w.world->findComponents<MonetizationManager>().size(), 1u);
    // So a finished video still credits once.
    w.toMenu();
    w.seconds(1);
    w.manager->ShowRewardedVideoMediation();
    // Covers the 3-second video and about a second for the cash label.
    w.seconds(4);
    EXPECT_EQ(w.count("The ad was successfully shown."), 1u);
    EXPECT_GE(w.cash(), 2000);
    EXPECT_LE(w.cash(), 2999);
}

}  // namespace
