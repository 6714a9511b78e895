// The primary network: banners, interstitials and the rewarded video, in every mode.
#include <gtest/gtest.h>

#include "tests/services/ads_fixture.h"

namespace {

using namespace adtest;

// Records every rewarded-video event as a line.
struct VideoLog {
    // The handlers capture this, so a log must stay where it was constructed: a copy or move would
    // leave them writing to the old object.
    explicit VideoLog(RewardBasedVideoAd& v) {
        subs.push_back(v.onAdLoaded.subscribe([this] { lines.push_back("loaded"); }));
        subs.push_back(v.onAdFailedToLoad.subscribe(
            [this](const std::string& m) { lines.push_back("failed: " + m); }));
        subs.push_back(v.onAdOpening.subscribe([this] { lines.push_back("opening"); }));
        subs.push_back(v.onAdStarted.subscribe([this] { lines.push_back("started"); }));
        subs.push_back(v.onAdRewarded.subscribe([this](const Reward& r) {
            // The cast drops any fraction, so an amount of 10.0 with type "coins" is logged as
            // "rewarded 10 coins".
            lines.push_back("rewarded " + std::to_string(static_cast<int>(r.amount)) + " " +
                            r.type);
        }));
        subs.push_back(v.onAdClosed.subscribe([this] { lines.push_back("closed"); }));
        subs.push_back(v.onAdLeavingApplication.subscribe([this] { lines.push_back("left"); }));
    }
    std::vector<std::string> lines;
    // Declared after lines and so destroyed before it, which ends the subscriptions while the
    // vector they write to still exists.
    std::vector<Subscription> subs;
};

using Lines = std::vector<std::string>;

TEST(Interstitial, LoadsAfterItsLoadTimeShowsOnceAndReportsClosing) {
    Ads ads(AdMode::Ready);
    auto ad = ads.primary.createInterstitial("unit/interstitial");
    Lines seen;
    Subscription a = ad->onAdLoaded.subscribe([&] { seen.push_back("loaded"); });
    Subscription b = ad->onAdOpening.subscribe([&] { seen.push_back("opening"); });
    Subscription c = ad->onAdClosed.subscribe([&] { seen.push_back("closed"); });
    ad->loadAd(AdRequest{});
    ad->show();  // not loaded yet: nothing
    // A load of 2 s is 120 frames. The fixture's frame is rounded up to 16,666,667 ns, so 119
    // frames give about 1.983 s and 120 give 2.00000004 s. Rounded down, the 120th frame would
    // fall just short.
    ads.frames(119);
    EXPECT_FALSE(ad->isLoaded());
    EXPECT_FALSE(ads.runtime.isShowing());
    ads.frames(1);
    EXPECT_TRUE(ad->isLoaded());
    ad->show();
    EXPECT_FALSE(ad->isLoaded()) << "an interstitial is used up by showing";
    ads.seconds(5);
    EXPECT_EQ(seen, (Lines{"loaded", "opening", "closed"}));
    ad->show();
    // Longer than the 5 s an interstitial runs, so a second showing would have had time to add
    // both its opening and its closing.
    ads.seconds(6);
    EXPECT_EQ(seen.size(), 3u) << "a used interstitial does not show again";
}

TEST(Interstitial, TheShownAdOutlivesItsOwnersLastReference) {
    Ads ads(AdMode::Ready);
    auto ad = ads.primary.createInterstitial("unit/interstitial");
    int closed = 0;
    Subscription s = ad->onAdClosed.subscribe([&] { ++closed; });
    ad->loadAd({});
    ads.seconds(2);
    ad->show();
    // The handler hangs on the ad's own event, so it can still be called only if the ad is kept
    // alive by something other than this handle while it is showing.
    ad.reset();  // the game replaced it with a new request
    // 306 frames, six more than the 5 s ad needs.
    ads.seconds(5.1);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(ads.runtime.isShowing());
}

TEST(Interstitial, AnEmptyAdUnitFailsToLoad) {
    Ads ads(AdMode::Ready);
    auto ad = ads.primary.createInterstitial("");
    Lines seen;
    Subscription s =
        ad->onAdFailedToLoad.subscribe([&](const std::string& m) { seen.push_back(m); });
    ad->loadAd({});
    ads.seconds(10);
    // Ten seconds pass before this count, so it also shows that the failure is reported once and
    // not repeated. It is an ASSERT because the next line indexes the first element.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NE(seen[0].find("ad unit id is empty"), std::string::npos);
    EXPECT_FALSE(ad->isLoaded());
}

TEST(RewardedVideo, EventsInOrderAndOneRewardPerFinishedVideo) {
    Ads ads(AdMode::Ready);
    RewardBasedVideoAd& video = ads.primary.rewardBasedVideo();
    VideoLog log(video);
    video.loadAd({}, "unit/rewarded");
    ads.seconds(2);
    ASSERT_TRUE(video.isLoaded());
    video.show();
    video.show();  // a second tap while it plays
    // The full 10 s, or 600 frames. The ignored second show() must neither restart the countdown
    // nor queue another video, or the log below would differ.
    ads.seconds(10);
    ads.runtime.close();  // closing after the end changes nothing
    ads.seconds(1);
    EXPECT_EQ(log.lines, (Lines{"loaded", "opening", "started", "rewarded 10 coins", "closed"}));
    EXPECT_FALSE(video.isLoaded());
}

// Both ways of skipping give the same events, without a reward. A scripted failure raises closed
// without opening or started, so a game waiting for closed is released in each case.
TEST(RewardedVideo, SkippedOrFailedVideosRewardNothingAndEndTheShow) {
    struct Case {
        const char* name;
        AdMode mode;
        std::optional<ShowResult> scripted;
        bool closeEarly;
        Lines expected;
    };
    const std::vector<Case> cases = {
        {"closed early",
         AdMode::Ready,
         std::nullopt,
         true,
         {"loaded", "opening", "started", "closed"}},
        {"scripted skip",
         AdMode::Scripted,
         ShowResult::Skipped,
         false,
         {"loaded", "opening", "started", "closed"}},
        {"scripted failure", AdMode::Scripted, ShowResult::Failed, false, {"loaded", "closed"}},
        {"scripted finish",
         AdMode::Scripted,
         ShowResult::Finished,
         false,
         {"loaded", "opening", "started", "rewarded 10 coins", "closed"}},
    };
    for (const Case& c : cases) {
        Ads ads(c.mode);
        // Scripted mode has nothing ready until told so, hence the script comes before the load.
        // The Ready case has no scripted result and skips this.
        if (c.scripted) ads.runtime.script(true, c.scripted);
        RewardBasedVideoAd& video = ads.primary.rewardBasedVideo();
        VideoLog log(video);
        video.loadAd({}, "unit/rewarded");
        ads.seconds(2);
        video.show();
        // Half a second into a 10 s video, so an early close lands while it plays. The 11 s
        // afterwards outlast the 9.5 s left when nobody closes it.
        ads.frames(30);
        if (c.closeEarly) ads.runtime.close();
        ads.seconds(11);
        EXPECT_EQ(log.lines, c.expected) << c.name;
        EXPECT_FALSE(ads.runtime.isShowing()) << c.name;
    }
}

TEST(RewardedVideo, FollowingTheAdReportsLeavingTheApplication) {
    Ads ads(AdMode::Ready);
    RewardBasedVideoAd& video = ads.primary.rewardBasedVideo();
    VideoLog log(video);
    video.loadAd({}, "unit/rewarded");
    ads.seconds(2);
    ads.runtime.click();  // nothing shown: nothing happens
    video.show();
    // A step between show() and click() lets opening and started be delivered first, which fixes
    // the order checked below. The list has no "closed": following the ad does not end it within
    // that frame.
    ads.frames(1);
    ads.runtime.click();
    ads.frames(1);
    EXPECT_EQ(log.lines, (Lines{"loaded", "opening", "started", "left"}));
}

TEST(PrimaryModes, NoneNeverLoadsAndScriptedFollowsTheScript) {
    Ads none(AdMode::None);
    auto a = none.primary.createInterstitial("unit");
    a->loadAd({});
    none.primary.rewardBasedVideo().loadAd({}, "unit");
    // Ten minutes against a load time of 2 s, so a slow load cannot be mistaken for no load.
    none.seconds(600);
    EXPECT_FALSE(a->isLoaded());
    EXPECT_FALSE(none.primary.rewardBasedVideo().isLoaded());
    a->show();
    none.frames(1);
    EXPECT_FALSE(none.runtime.isShowing());

    Ads scripted(AdMode::Scripted);
    auto b = scripted.primary.createInterstitial("unit");
    b->loadAd({});
    // Fifteen times the load time, which shows that elapsed time alone does not make a scripted ad
    // ready.
    scripted.seconds(30);
    EXPECT_FALSE(b->isLoaded()) << "not ready until the script says so";
    scripted.runtime.script(true, std::nullopt);
    // The runtime's script is picked up by the ads in a step, so each change here is followed by
    // one frame before readiness is read.
    scripted.frames(1);
    EXPECT_TRUE(b->isLoaded()) << "ready at once, whatever the load time";
    scripted.runtime.script(false, std::nullopt);
    scripted.frames(1);
    EXPECT_FALSE(b->isLoaded()) << "taking readiness away unloads";
    scripted.runtime.script(true, std::nullopt);
    scripted.frames(1);
    EXPECT_TRUE(b->isLoaded());
}

TEST(Banner, ShowsWhenLoadedAtItsPositionUntilHiddenOrDestroyed) {
    Ads ads(AdMode::Ready);
    auto banner =
        ads.primary.createBanner("unit/banner", AdSize::SmartBanner, AdPosition::TopRight);
    EXPECT_EQ(banner->position(), AdPosition::TopRight);
    banner->loadAd({});
    ads.frames(119);
    EXPECT_FALSE(banner->isVisible());
    ads.frames(1);
    // Loading is enough to make a banner visible; show() is needed only to undo a hide(), and it
    // does so at once without another load.
    EXPECT_TRUE(banner->isVisible());
    banner->hide();
    EXPECT_FALSE(banner->isVisible());
    banner->show();
    EXPECT_TRUE(banner->isVisible());
    EXPECT_EQ(ads.primary.banners().size(), 1u);
    banner->destroy();
    EXPECT_FALSE(banner->isVisible());
    EXPECT_TRUE(ads.primary.banners().empty());
    // The local handle still points to a usable object after destroy(), and a new load on it must
    // have no effect. Three seconds would have covered the 2 s load.
    banner->loadAd({});
    ads.seconds(3);
    EXPECT_FALSE(banner->isVisible()) << "a destroyed banner stays gone";
}

TEST(Banner, TheNetworkKeepsABannerItsOwnerDroppedUntilItIsDestroyed) {
    Ads ads(AdMode::Ready);
    // The returned handle is a temporary that dies at the end of this statement, so from here on
    // the network's own reference is what keeps the banner.
    ads.primary.createBanner("unit/banner", AdSize::SmartBanner, AdPosition::Bottom)->loadAd({});
    ads.seconds(2);
    auto banners = ads.primary.banners();
    ASSERT_EQ(banners.size(), 1u);
    EXPECT_TRUE(banners[0]->isVisible());
}

TEST(Banner, HiddenBeforeItLoadsStaysHidden) {
    Ads ads(AdMode::Ready);
    auto banner = ads.primary.createBanner("unit/banner", AdSize::SmartBanner, AdPosition::Bottom);
    banner->loadAd({});
    // Hiding is remembered separately from loading: the load still completes, but its completion
    // must not make the banner visible.
    banner->hide();
    ads.seconds(3);
    EXPECT_TRUE(banner->isLoaded());
    EXPECT_FALSE(banner->isVisible());
}

}  // namespace
