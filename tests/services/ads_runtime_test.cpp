// The shared parts of the ad services: events and subscriptions, modes, the full-screen slot.
#include <gtest/gtest.h>

#include "services/ads/event.h"
#include "tests/services/ads_fixture.h"

namespace {

using namespace adtest;

// The inner block ends the subscription's life, after which the event must neither call the
// handler nor count it.
TEST(AdEvent, AHandlerLivesAsLongAsItsSubscription) {
    Event<int> e;
    std::vector<int> seen;
    {
        Subscription s = e.subscribe([&](int v) { seen.push_back(v); });
        e.raise(1);
    }
    e.raise(2);
    EXPECT_EQ(seen, std::vector<int>{1});
    EXPECT_EQ(e.handlerCount(), 0u);
}

TEST(AdEvent, AHandlerDroppedDuringARaiseIsNotCalled) {
    Event<> e;
    int second = 0;
    // Declared before the first handler because that handler captures it by reference; it is
    // filled in afterwards. The first handler must run first for this to work, so the test also
    // relies on handlers being called in the order they subscribed. The raise has to check that
    // each handler is still subscribed just before calling it.
    Subscription b;
    Subscription a = e.subscribe([&] { b.reset(); });
    b = e.subscribe([&] { ++second; });
    e.raise();
    EXPECT_EQ(second, 0);
}

TEST(AdEvent, ASubscriptionMayOutliveItsEvent) {
    Subscription s;
    {
        Event<> e;
        // The event dies at the end of this block with the subscription still held, so the
        // subscription must be able to tell that its event is gone.
        s = e.subscribe([] {});
    }
    s.reset();  // nothing to cancel any more, and no crash
    EXPECT_FALSE(s.active());
}

TEST(AdModes, ParseTheDriversNames) {
    EXPECT_EQ(parseAdMode("none"), AdMode::None);
    EXPECT_EQ(parseAdMode("ready"), AdMode::Ready);
    EXPECT_EQ(parseAdMode("scripted"), AdMode::Scripted);
    // Names are case-sensitive, and an unknown one gives an empty optional instead of falling back
    // to some mode.
    EXPECT_FALSE(parseAdMode("Ready"));
    EXPECT_EQ(parseShowResult("skipped"), ShowResult::Skipped);
    EXPECT_FALSE(parseShowResult("done"));
    // Every result has to survive the trip to its name and back, so a changed spelling must be
    // changed on both sides.
    for (auto r : {ShowResult::Finished, ShowResult::Skipped, ShowResult::Failed})
        EXPECT_EQ(parseShowResult(showResultName(r)), r);
}

TEST(AdModes, OnlyScriptedModeTakesAScript) {
    Ads ready(AdMode::Ready), none(AdMode::None), scripted(AdMode::Scripted);
    EXPECT_FALSE(ready.runtime.script(true, ShowResult::Skipped));
    EXPECT_FALSE(none.runtime.script(true, std::nullopt));
    EXPECT_TRUE(scripted.runtime.script(true, ShowResult::Skipped));
    EXPECT_TRUE(scripted.runtime.scriptedReady());
    EXPECT_EQ(scripted.runtime.scriptedResult(), ShowResult::Skipped);
    // The result stays until scripted again.
    scripted.runtime.script(false, std::nullopt);
    EXPECT_EQ(scripted.runtime.scriptedResult(), ShowResult::Skipped);
}

TEST(FullScreenSlot, OneAdAtATimeCountingDownInRealTime) {
    Ads ads(AdMode::Ready);
    std::vector<std::string> seen;
    FullScreenAd a;
    a.title = "A";
    a.length = 1;
    a.opened = [&] { seen.push_back("A opened"); };
    a.ended = [&](ShowResult r) { seen.push_back(std::string("A ") + showResultName(r)); };
    ASSERT_TRUE(ads.runtime.show(a));
    // The slot is taken as soon as show() accepts an ad, before any step has run, so the second
    // request is refused.
    EXPECT_FALSE(ads.runtime.show(FullScreenAd{}));
    EXPECT_TRUE(seen.empty()) << "nothing is delivered inside the call";
    ads.frames(1);
    ASSERT_TRUE(ads.runtime.fullScreen());
    EXPECT_EQ(ads.runtime.fullScreen()->title, "A");
    // The first step already counts down, leaving about 0.98333 s. The tolerance absorbs the frame
    // being rounded to whole nanoseconds.
    EXPECT_NEAR(ads.runtime.fullScreen()->secondsLeft, 1 - 1.0 / 60, 1e-6);
    // This makes 59 frames, or about 0.983 s of the 1 s ad; the 60th reaches the end.
    ads.frames(58);
    EXPECT_TRUE(ads.runtime.isShowing());
    ads.frames(1);
    EXPECT_FALSE(ads.runtime.isShowing());
    EXPECT_EQ(seen, (std::vector<std::string>{"A opened", "A finished"}));
}

TEST(FullScreenSlot, ClosingEarlySkipsAndAnEndedHandlerMayShowTheNextAd) {
    Ads ads(AdMode::Ready);
    std::vector<std::string> seen;
    FullScreenAd next;
    next.length = 1;
    next.ended = [&](ShowResult r) { seen.push_back(std::string("next ") + showResultName(r)); };
    FullScreenAd first;
    first.length = 10;
    first.ended = [&](ShowResult r) {
        seen.push_back(std::string("first ") + showResultName(r));
        // Showing from inside the ended handler succeeds only if the slot is freed before the
        // handler is called. Games that chain ads depend on that order.
        EXPECT_TRUE(ads.runtime.show(next));
    };
    ads.runtime.show(first);
    ads.frames(10);
    ads.runtime.close();
    ads.frames(1);
    EXPECT_EQ(seen, std::vector<std::string>{"first skipped"});
    // 66 frames, enough for the 60 of the next ad, which began when the first one ended.
    ads.seconds(1.1);
    EXPECT_EQ(seen, (std::vector<std::string>{"first skipped", "next finished"}));
}

// A scripted skip still runs the ad's full length, unlike close(), which ends it early. A scripted
// failure ends at the first step and never raises opened.
TEST(FullScreenSlot, ScriptedResultsDecideHowShownAdsEnd) {
    struct Case {
        ShowResult scripted;
        int framesToEnd;  // failed ads end at once
    };
    for (Case c : {Case{ShowResult::Finished, 60}, Case{ShowResult::Skipped, 60},
                   Case{ShowResult::Failed, 1}}) {
        Ads ads(AdMode::Scripted);
        ads.runtime.script(true, c.scripted);
        std::optional<ShowResult> got;
        bool opened = false;
        FullScreenAd a;
        a.length = 1;
        a.opened = [&] { opened = true; };
        a.ended = [&](ShowResult r) { got = r; };
        ads.runtime.show(a);
        // For the failed case this steps zero frames, so the check after it shows that even an
        // immediate failure is not reported inside show().
        ads.frames(c.framesToEnd - 1);
        EXPECT_FALSE(got) << showResultName(c.scripted);
        ads.frames(1);
        EXPECT_EQ(got, c.scripted);
        EXPECT_EQ(opened, c.scripted != ShowResult::Failed);
        EXPECT_FALSE(ads.runtime.isShowing());
    }
}

}  // namespace
