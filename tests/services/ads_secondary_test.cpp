// The secondary service: initialization, readiness by placement, results.
#include <gtest/gtest.h>

#include "tests/services/ads_fixture.h"

namespace {

using namespace adtest;

// The callback captures this, so a Results must outlive the show it was passed to. Keeping a list
// instead of the last value makes a result reported twice visible.
struct Results {
    ShowOptions options() {
        return {[this](ShowResult r) { got.push_back(r); }};
    }
    std::vector<ShowResult> got;
};

TEST(Secondary, ReadyAfterInitializingAndItsLoadTime) {
    Ads ads(AdMode::Ready);
    ads.seconds(5);
    EXPECT_FALSE(ads.secondary.isReady()) << "nothing before initializing";
    ads.secondary.initialize("game-1");
    // Loading is timed from initialize(), so the 5 s stepped earlier do not count: 119 frames are
    // still too few and the 120th completes the 2 s.
    ads.frames(119);
    EXPECT_FALSE(ads.secondary.isReady());
    ads.frames(1);
    EXPECT_TRUE(ads.secondary.isReady());
    EXPECT_TRUE(ads.secondary.isReady("rewardedVideo"));
    EXPECT_FALSE(ads.secondary.isReady("noSuchPlacement"));
    ads.secondary.initialize("game-1");  // again: nothing changes
    // Still ready in the same frame, so the repeated call has not restarted the load.
    EXPECT_TRUE(ads.secondary.isReady());
}

TEST(Secondary, AnEmptyGameIdNeverInitializes) {
    Ads ads(AdMode::Ready);
    ads.secondary.initialize("");
    ads.seconds(5);
    EXPECT_FALSE(ads.secondary.isInitialized());
    EXPECT_FALSE(ads.secondary.isReady("rewardedVideo"));
}

TEST(Secondary, AFinishedPlacementReportsOnceAndLoadsAgain) {
    Ads ads(AdMode::Ready);
    ads.secondary.initialize("game-1");
    ads.seconds(2);
    Results r;
    ads.secondary.show("rewardedVideo", r.options());
    EXPECT_FALSE(ads.secondary.isReady("rewardedVideo"));
    EXPECT_FALSE(ads.secondary.isReady()) << "nothing else is ready while an ad is up";
    // One frame short of the 600 in a 10 s rewarded video.
    ads.frames(599);
    EXPECT_TRUE(r.got.empty());
    ads.frames(1);
    EXPECT_EQ(r.got, std::vector<ShowResult>{ShowResult::Finished});
    // Each placement holds its own ad. The default one was held back only while the screen was
    // taken and is ready again at once, while the one shown has to load for another 2 s.
    EXPECT_TRUE(ads.secondary.isReady()) << "the default placement was not used";
    EXPECT_FALSE(ads.secondary.isReady("rewardedVideo")) << "loading the next one";
    ads.seconds(2);
    EXPECT_TRUE(ads.secondary.isReady("rewardedVideo"));
    EXPECT_EQ(r.got.size(), 1u);
}

// A caller waiting for its callback gets exactly one Failed, whichever reason stopped the show, so
// it needs no separate check for a show that did not start.
TEST(Secondary, ShowsThatCannotHappenReportFailureAtTheNextStep) {
    struct Case {
        const char* name;
        AdMode mode;
        const char* placement;
        bool initialize;
    };
    for (Case c : {Case{"no ad in none mode", AdMode::None, "rewardedVideo", true},
                   Case{"not initialized", AdMode::Ready, "rewardedVideo", false},
                   Case{"unknown placement", AdMode::Ready, "bonus", true},
                   Case{"scripted not ready", AdMode::Scripted, "rewardedVideo", true}}) {
        Ads ads(c.mode);
        if (c.initialize) ads.secondary.initialize("game-1");
        // Longer than the 2 s load, so each failure comes from the case's own condition and not
        // from an ad still loading.
        ads.seconds(3);
        Results r;
        ads.secondary.show(c.placement, r.options());
        EXPECT_TRUE(r.got.empty()) << c.name << ": never inside the call";
        ads.frames(1);
        EXPECT_EQ(r.got, std::vector<ShowResult>{ShowResult::Failed}) << c.name;
        EXPECT_FALSE(ads.runtime.isShowing()) << c.name;
    }
}

// The last case scripts a finish but closes the ad early: the player's close wins and the result
// is Skipped, so no reward is due.
TEST(Secondary, ScriptedResultsAndTheCloseControl) {
    struct Case {
        const char* name;
        std::optional<ShowResult> scripted;
        bool closeEarly;
        ShowResult expected;
    };
    for (Case c : {Case{"finished", ShowResult::Finished, false, ShowResult::Finished},
                   Case{"skipped", ShowResult::Skipped, false, ShowResult::Skipped},
                   Case{"failed", ShowResult::Failed, false, ShowResult::Failed},
                   Case{"closed by the player", ShowResult::Finished, true, ShowResult::Skipped}}) {
        Ads ads(AdMode::Scripted);
        ads.secondary.initialize("game-1");
        ads.runtime.script(true, c.scripted);
        // The scripted readiness reaches the placement in a step; without this frame the check
        // below could run too early.
        ads.frames(1);
        ASSERT_TRUE(ads.secondary.isReady("rewardedVideo")) << c.name;
        Results r;
        ads.secondary.show("rewardedVideo", r.options());
        // One second into the 10 s video, where closing still matters; a scripted failure is
        // already over. The 11 s that follow cover the remaining 9 s, and the placement is then
        // ready again because the script still says so.
        ads.frames(60);
        if (c.closeEarly) ads.runtime.close();
        ads.seconds(11);
        EXPECT_EQ(r.got, std::vector<ShowResult>{c.expected}) << c.name;
        EXPECT_TRUE(ads.secondary.isReady("rewardedVideo")) << c.name << ": ready again";
    }
}

TEST(Secondary, ShowingWithoutACallbackStillLoadsTheNextAd) {
    Ads ads(AdMode::Ready);
    ads.secondary.initialize("game-1");
    ads.seconds(2);
    // Without arguments the default placement is shown, and it runs for the 5 s interstitial
    // length, not the 10 s of a rewarded video.
    ads.secondary.show();
    ASSERT_TRUE(ads.runtime.isShowing());
    EXPECT_EQ(ads.runtime.fullScreen()->title, "Video ad");
    ads.seconds(5);
    EXPECT_FALSE(ads.runtime.isShowing());
    // The next load starts when the ad ends, even with no callback to report to, and takes the
    // usual 2 s.
    ads.seconds(2);
    EXPECT_TRUE(ads.secondary.isReady());
}

}  // namespace
