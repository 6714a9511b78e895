// What the ads put in the window: banner strips at their positions, and the full-screen
// placeholder with its countdown and close control, above every game canvas.
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/setup.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "services/ads/ad_overlay.h"
#include "services/ads/ad_services.h"

namespace {

using namespace services::ads;

// Each test gets a fresh world with the ad services installed and one game canvas for the ads to
// cover. The registry is declared before the world built from it, so it is constructed first and
// destroyed last.
struct OverlayWorld : ::testing::Test {
    OverlayWorld() {
        engine::registerEngineTypes(registry);
        engine::WorldConfig c;
        c.echoLog = false;
        world = std::make_unique<engine::World>(registry, c);
        engine::installEngine(*world);
        world->get<engine::Input>()->setScreenSize({1280, 720});
        AdSettings s;
        // One second of loading is 60 of the frames stepped below. The rewarded length is left at
        // its default, which the skip test reads back as 10 s.
        s.loadSeconds = 1;
        s.interstitialSeconds = 5;
        ads = &world->install<AdServices>(*world, s);
        // A game canvas under where the ads go.
        engine::GameObject* canvas = world->createObject("Game");
        canvas->addComponent<engine::Canvas>()->sortingOrder = 100;
        canvas->addComponent<engine::RectTransform>()->stretch();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            world->step(1.0 / 60);
    }
    engine::GameObject* at(const char* path) { return world->findByPath(path); }
    std::string text(const char* path) {
        auto* o = at(path);
        auto* t = o ? o->getComponent<engine::Text>() : nullptr;
        return t ? t->text : "<none>";
    }

    engine::Registry registry;
    std::unique_ptr<engine::World> world;
    AdServices* ads = nullptr;
};

TEST_F(OverlayWorld, ABannerIsAStripAtItsPosition) {
    frames(1);
    EXPECT_EQ(at("AdOverlay"), nullptr) << "nothing is built before an ad needs it";
    auto banner = ads->primary().createBanner("unit", AdSize::SmartBanner, AdPosition::TopRight);
    banner->loadAd({});
    // One frame more than the 60 the load takes, so the check does not depend on whether the
    // overlay is updated before or after the services within a frame.
    frames(61);
    ASSERT_NE(at("AdOverlay"), nullptr);
    EXPECT_TRUE(world->isPersistent(at("AdOverlay")));
    EXPECT_GT(at("AdOverlay")->getComponent<engine::Canvas>()->sortingOrder, 100);
    EXPECT_TRUE(at("AdOverlay/BannerTopRight")->activeSelf());
    // The strip at the other position has to exist and be inactive; at() returning null here would
    // crash the test.
    EXPECT_FALSE(at("AdOverlay/BannerBottom")->activeSelf());
    // Layout is run by hand so that the rectangle read next reflects the strip that was just
    // activated.
    world->get<engine::UiSystem>()->layout();
    engine::Rect r =
        at("AdOverlay/BannerTopRight")->getComponent<engine::RectTransform>()->screenRect();
    EXPECT_FLOAT_EQ(r.y, 0) << "at the top of the screen";
    EXPECT_FLOAT_EQ(r.width, 1280) << "as wide as the screen";
    banner->hide();
    frames(1);
    EXPECT_FALSE(at("AdOverlay/BannerTopRight")->activeSelf());
}

TEST_F(OverlayWorld, AShownAdCountsDownAndCloses) {
    auto ad = ads->primary().createInterstitial("unit");
    int closed = 0;
    Subscription s = ad->onAdClosed.subscribe([&] { ++closed; });
    ad->loadAd({});
    frames(60);
    ad->show();
    frames(1);
    ASSERT_TRUE(at("AdOverlay/FullScreenAd")->activeSelf());
    EXPECT_EQ(text("AdOverlay/FullScreenAd/Card/Title"), "Interstitial");
    // One frame has passed, so about 4.98 s remain and the text still says 5. After 60 more frames
    // about 3.98 s remain and it says 4, so the countdown must not round down.
    EXPECT_EQ(text("AdOverlay/FullScreenAd/Card/Countdown"), "Ends in 5 s");
    frames(60);
    EXPECT_EQ(text("AdOverlay/FullScreenAd/Card/Countdown"), "Ends in 4 s");
    auto* events = world->get<engine::EventSystem>();
    engine::GameObject* close = at("AdOverlay/FullScreenAd/CloseButton");
    // tap() returns the path of what it hit. Equality shows that the close control itself takes
    // the tap at its centre, with nothing drawn over it, the game canvas included.
    EXPECT_EQ(events->tap(events->screenCenterOf(*close)), close->path());
    frames(1);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(at("AdOverlay/FullScreenAd")->activeSelf());
}

TEST_F(OverlayWorld, ARewardedVideoOffersASkip) {
    ads->secondary().initialize("game-1");
    frames(60);
    std::optional<ShowResult> result;
    ads->secondary().show("rewardedVideo", {[&](ShowResult r) { result = r; }});
    frames(1);
    EXPECT_EQ(text("AdOverlay/FullScreenAd/Card/Countdown"), "Reward in 10 s");
    EXPECT_EQ(text("AdOverlay/FullScreenAd/CloseButton/Text"), "Skip  X");
    auto* events = world->get<engine::EventSystem>();
    events->tap(events->screenCenterOf(*at("AdOverlay/FullScreenAd/CloseButton")));
    frames(1);
    // An empty optional differs from Skipped, so this also fails if the callback was not called at
    // all.
    EXPECT_EQ(result, ShowResult::Skipped);
}

}  // namespace
