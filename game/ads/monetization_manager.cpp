/*
 * Keeps one persistent manager that requests and shows banners, interstitials and rewarded videos,
 * choosing between a primary and a secondary ad service. awake registers the instance and
 * initializes the secondary service; start then subscribes to the primary rewarded video. A
 * finished video leads to RewardedVideoComplete by a direct call for the secondary service and by
 * a message for the primary, and the shown main menu gets the credit. The subscriptions are held
 * in members until onDestroy drops them.
 */
#include "game/ads/monetization_manager.h"

#include <cstdio>

#include "engine/core/world.h"
#include "game/state/main_menu_link.h"

namespace game {

using services::ads::AdPosition;
using services::ads::AdRequest;
using services::ads::AdServices;
using services::ads::ShowResult;

namespace {

// A double as general text: "10", "2.5".
std::string general(double v) {
    // %g drops trailing zeros, and 15 digits hide binary rounding, so 0.1 prints as "0.1". The
    // longest result, with sign and exponent, fits the buffer.
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

}  // namespace

// Looked up on each call and null when the run has no ad services, so callers test the result
// before using it.
AdServices* MonetizationManager::services() const {
    return world().get<AdServices>();
}

void MonetizationManager::awake() {
    // A second manager (the start-up scene loaded again) would subscribe to the rewarded
    // video again and credit every finished video twice: the registered one stays alone.
    if (instance && instance.get() != this) {
        world().destroy(&gameObject());
        return;
    }
    // Comes before the services check, so a run without ads still has its instance and still turns
    // duplicates away.
    registered_ = true;
    instance = this;
    world().markPersistent(&gameObject());
    if (!services()) {
        world().log().warning("MonetizationManager: no advertising services in this run");
        return;
    }
    services()->secondary().initialize(SecondaryGameId);
}

void MonetizationManager::start() {
    // Keeps a duplicate that awake has marked for destruction from subscribing, should start still
    // reach it.
    if (!registered_) return;
    RequestRewardBasedVideo();
    AssignBannerPoitions();
    AdServices* ads = services();
    if (!ads) return;
    rewardBasedVideoAd = &ads->primary().rewardBasedVideo();
    engine::Log& log = world().log();
    // The handlers hold this Ref and not `this`, so they can tell when the manager has been
    // destroyed.
    engine::Ref<MonetizationManager> self(this);
    auto& v = *rewardBasedVideoAd;
    // The events the manager only reports.
    auto logged = [&](services::ads::Event<>& event, const char* line) {
        // The handler keeps the bare pointer `line` after start has returned, which works because
        // the callers below pass string literals. Text built at run time would need a copy.
        videoEvents_.push_back(event.subscribe([&log, line] { log.info(line); }));
    };
    logged(v.onAdLoaded, "HandleRewardBasedVideoLoaded event received");
    logged(v.onAdOpening, "HandleRewardBasedVideoOpened event received");
    logged(v.onAdStarted, "HandleRewardBasedVideoStarted event received");
    logged(v.onAdClosed, "HandleRewardBasedVideoClosed event received");
    logged(v.onAdLeavingApplication, "HandleRewardBasedVideoLeftApplication event received");
    videoEvents_.push_back(v.onAdFailedToLoad.subscribe([&log](const std::string& message) {
        log.info("HandleRewardBasedVideoFailedToLoad event received with message: " + message);
    }));
    videoEvents_.push_back(
        v.onAdRewarded.subscribe([&log, self](const services::ads::Reward& reward) {
            log.info("HandleRewardBasedVideoRewarded event received for " + general(reward.amount) +
                     " " + reward.type);
            if (!self) return;
            self->gameObject().sendMessage("RewardedVideoComplete");
            // Tested a second time because handling the message may destroy the manager. The next
            // video is requested only after the finished one has been reported.
            if (self) self->RequestRewardBasedVideo();
        }));
}

void MonetizationManager::onDestroy() {
    videoEvents_.clear();
    interstitialClosed_.reset();
    // A destroyed duplicate must not clear the reference to the registered manager, hence the
    // comparison.
    if (instance.get() == this) instance.reset();
}

// Converts by number, so BannerAdPos and AdPosition must keep the same numbering up to TopRight. A
// value outside the range leaves BannerAdPOSITIONS as it was. start calls this once; a later
// change of BannerAdPosition needs another call.
void MonetizationManager::AssignBannerPoitions() {
    int p = static_cast<int>(BannerAdPosition);
    if (p >= 0 && p <= static_cast<int>(BannerAdPos::TopRight))
        BannerAdPOSITIONS = static_cast<AdPosition>(p);
}

void MonetizationManager::RequestInterstitialAds() {
    AdServices* ads = services();
    if (!ads) return;
    interstitial = ads->primary().createInterstitial(InterstitialAdID);
    engine::Ref<MonetizationManager> self(this);
    // Assigning replaces the subscription to the interstitial held before, so only the newest one
    // reports its closing. It is in place before loading begins.
    interstitialClosed_ = interstitial->onAdClosed.subscribe([self] {
        if (self) self->Interstitial_OnAdClosed();
    });
    interstitial->loadAd(AdRequest{});
}

void MonetizationManager::showBannerAd() {
    AdServices* ads = services();
    if (!ads) return;
    // Only one banner at a time: a banner nobody holds any more could never be hidden and
    // would stay over the game.
    if (bannerAd) bannerAd->destroy();
    // The position is read when the banner is created, so a changed BannerAdPOSITIONS shows with
    // the next banner, not on the present one.
    bannerAd = ads->primary().createBanner(BannerAdID, services::ads::AdSize::SmartBanner,
                                           BannerAdPOSITIONS);
    bannerAd->loadAd(AdRequest{});
}

// The reset at the end makes a second call return at once and tells showBannerAd that there is no
// old banner to destroy.
void MonetizationManager::HideBannerAd() {
    if (!bannerAd) return;
    bannerAd->hide();
    bannerAd->destroy();
    bannerAd.reset();
}

// With nothing loaded, this call shows no ad and only requests one, which a later call can show.
void MonetizationManager::showInterstitialAd() {
    if (removeAds()) return;
    if (primaryInterstitialLoaded()) {
        interstitial->show();
        world().log().info("SHOW AD XXX");
    } else {
        RequestInterstitialAds();
    }
}

// The primary service wins whenever it has an ad, also when both are ready; the secondary only
// fills in for it. With neither ready nothing is shown, and unlike showInterstitialAd no new ad is
// requested.
void MonetizationManager::ShowInterstitialMediation() {
    if (removeAds()) return;
    AdServices* ads = services();
    if (!ads) return;
    bool secondaryReady = ads->secondary().isReady();
    bool primaryReady = primaryInterstitialLoaded();
    if (secondaryReady && !primaryReady) {
        ads->secondary().show();
    } else if (primaryReady && !secondaryReady) {
        interstitial->show();
        world().log().info("SHOW AD XXX");
    } else if (primaryReady && secondaryReady) {
        interstitial->show();
    }
}

void MonetizationManager::ShowSecondaryInterstitial() {
    AdServices* ads = services();
    if (ads && ads->secondary().isReady()) ads->secondary().show();
}

void MonetizationManager::RequestRewardBasedVideo() {
    AdRequest request;
    // The primary network's video is loaded only when this build names a unit for it;
    // otherwise rewarded videos come from the secondary service alone.
    if (!rewardBasedVideoAd || RewardedAdID.empty()) return;
    // Loading starts only from Idle or Failed, so repeated calls neither restart a running load
    // nor throw away a loaded video.
    auto state = rewardBasedVideoAd->loadState();
    if (state == services::ads::Loadable::State::Idle ||
        state == services::ads::Loadable::State::Failed)
        rewardBasedVideoAd->loadAd(request, RewardedAdID);
}

// Prefers the primary video, as with interstitials: the secondary gets its turn only while the
// primary has none loaded.
void MonetizationManager::ShowRewardedVideoMediation() {
    AdServices* ads = services();
    if (!ads) return;
    if (ads->secondary().isReady(RewardedPlacementId) && !primaryVideoLoaded())
        ShowSecondaryRewardedVideo();
    else if (primaryVideoLoaded())
        rewardBasedVideoAd->show();
}

void MonetizationManager::ShowRewardeVideoAd() {
    if (primaryVideoLoaded())
        rewardBasedVideoAd->show();
    else
        RequestRewardBasedVideo();
}

// Checks readiness itself, although ShowRewardedVideoMediation has already done so, because it is
// also an operation that can be called directly.
void MonetizationManager::ShowSecondaryRewardedVideo() {
    AdServices* ads = services();
    if (!ads || !ads->secondary().isReady(RewardedPlacementId)) return;
    engine::Ref<MonetizationManager> self(this);
    services::ads::ShowOptions options;
    // The result arrives later, when the manager may be gone; the Ref then turns the callback into
    // a no-op.
    options.resultCallback = [self](ShowResult r) {
        if (self) self->HandleShowResult(r);
    };
    ads->secondary().show(RewardedPlacementId, std::move(options));
}

// Only a video watched to the end is credited. Skipped and failed ones leave a log line and
// nothing else.
void MonetizationManager::HandleShowResult(ShowResult result) {
    switch (result) {
        case ShowResult::Finished:
            world().log().info("The ad was successfully shown.");
            RewardedVideoComplete();
            break;
        case ShowResult::Skipped:
            world().log().info("The ad was skipped before reaching the end.");
            break;
        case ShowResult::Failed:
            world().log().error("The ad failed to be shown.");
            break;
    }
}

// The credit goes to the menu shown at the moment the video finishes, not the one shown when it
// began.
void MonetizationManager::RewardedVideoComplete() {
    if (MainMenuLink* menu = MainMenuLink::shown.get())
        menu->OnWatchVideoSuccessfully();
    else
        world().log().warning("A rewarded video finished with no main menu to credit it");
}

// Returns nothing; the answer is its effect on the menu. When a video is ready in the MainMenu
// scene the button is enabled, and otherwise it is left as it is, not switched off.
void MonetizationManager::IsRewardedVideoLoaded() {
    AdServices* ads = services();
    if (!ads) return;
    bool ready = ads->secondary().isReady(RewardedPlacementId) || primaryVideoLoaded();
    if (!ready || world().activeSceneName() != "MainMenu") return;
    if (MainMenuLink* menu = MainMenuLink::shown.get()) menu->EnableWatchVideoButton();
}

// Authored UI calls find operations by these strings, so renaming one breaks the scenes that use
// it, even if the C++ method keeps its name. The `instance` static is read through a lambda, which
// gives the current manager at each request.
void MonetizationManager::describe(engine::TypeBuilder<MonetizationManager>& t) {
    t.field("InterstitialAdID", &MonetizationManager::InterstitialAdID)
        .field("BannerAdID", &MonetizationManager::BannerAdID)
        .field("RewardedAdID", &MonetizationManager::RewardedAdID)
        .field("BannerAdPosition", &MonetizationManager::BannerAdPosition)
        .field("BannerAdPOSITIONS", &MonetizationManager::BannerAdPOSITIONS)
        .field("SecondaryGameId", &MonetizationManager::SecondaryGameId)
        .field("Gdata", &MonetizationManager::Gdata)
        .op("RequestInterstitialAds", &MonetizationManager::RequestInterstitialAds)
        .op("LoadInterstitial", &MonetizationManager::LoadInterstitial)
        .op("showBannerAd", &MonetizationManager::showBannerAd)
        .op("HideBannerAd", &MonetizationManager::HideBannerAd)
        .op("showInterstitialAd", &MonetizationManager::showInterstitialAd)
        .op("ShowInterstitialMediation", &MonetizationManager::ShowInterstitialMediation)
        .op("ShowSecondaryInterstitial", &MonetizationManager::ShowSecondaryInterstitial)
        .op("RequestRewardBasedVideo", &MonetizationManager::RequestRewardBasedVideo)
        .op("LoadRewardedVideoAD", &MonetizationManager::LoadRewardedVideoAD)
        .op("ShowRewardedVideoMediation", &MonetizationManager::ShowRewardedVideoMediation)
        .op("ShowRewardeVideoAd", &MonetizationManager::ShowRewardeVideoAd)
        .op("ShowSecondaryRewardedVideo", &MonetizationManager::ShowSecondaryRewardedVideo)
        .op("RewardedVideoComplete", &MonetizationManager::RewardedVideoComplete)
        .op("IsRewardedVideoLoaded", &MonetizationManager::IsRewardedVideoLoaded)
        .op("AssignBannerPoitions", &MonetizationManager::AssignBannerPoitions)
        .statics("instance", [] { return instance; });
}

}  // namespace game
