/*
 * Turns calls on ad objects into work for a shared AdRuntime: loadAd() starts a load, and the
 * show() of a full-screen ad hands the runtime a FullScreenAd whose callbacks raise that object's
 * events. The order is load, then show: a show without a finished load does nothing, and one the
 * runtime accepts uses the load up, so the next needs another loadAd(). Banners are not handed to
 * the runtime's show(); they keep flags that isVisible() and banners() read.
 */
#include "services/ads/primary_network.h"

#include <algorithm>

namespace services::ads {

const char* adPositionName(AdPosition p) {
    switch (p) {
        case AdPosition::Bottom:
            return "Bottom";
        case AdPosition::BottomLeft:
            return "BottomLeft";
        case AdPosition::BottomRight:
            return "BottomRight";
        case AdPosition::Center:
            return "Center";
        case AdPosition::Top:
            return "Top";
        case AdPosition::TopLeft:
            return "TopLeft";
        case AdPosition::TopRight:
            return "TopRight";
    }
    return "?";
}

BannerView::BannerView(AdRuntime& runtime, std::string adUnitId, AdSize size, AdPosition position)
    : Loadable(runtime), adUnitId_(std::move(adUnitId)), size_(size), position_(position) {}

void BannerView::loadAd(const AdRequest&) {
    if (destroyed_) return;
    startLoading(!adUnitId_.empty());
}

void BannerView::show() {
    hidden_ = false;
}

void BannerView::hide() {
    hidden_ = true;
}

void BannerView::destroy() {
    // Nothing sets this back to false: later loads return at once, and the next banners() call
    // drops the network's own reference.
    destroyed_ = true;
    consume();
}

InterstitialAd::InterstitialAd(AdRuntime& runtime, std::string adUnitId)
    : FullScreenLoadable(runtime), adUnitId_(std::move(adUnitId)) {}

void InterstitialAd::loadAd(const AdRequest&) {
    startLoading(!adUnitId_.empty());
}

void InterstitialAd::show() {
    if (!isLoaded()) return;
    FullScreenAd ad;
    ad.title = "Interstitial";
    ad.length = runtime().settings().interstitialSeconds;
    // The shown slot keeps the ad alive even if its owner lets go of it meanwhile.
    auto keep = shared_from_this();
    ad.opened = [keep, this] { onAdOpening.raise(); };
    ad.ended = [keep, this](ShowResult) { onAdClosed.raise(); };
    // A show the runtime refuses leaves the load in place, so the same ad can be tried again
    // later.
    if (runtime().show(std::move(ad))) consume();
}

void RewardBasedVideoAd::loadAd(const AdRequest&, const std::string& adUnitId) {
    startLoading(!adUnitId.empty());
}

void RewardBasedVideoAd::show() {
    if (!isLoaded()) return;
    FullScreenAd ad;
    ad.title = "Rewarded video";
    ad.rewarded = true;
    ad.length = runtime().settings().rewardedSeconds;
    auto keep = shared_from_this();
    ad.opened = [keep, this] {
        onAdOpening.raise();
        onAdStarted.raise();
    };
    ad.ended = [keep, this](ShowResult r) {
        // The reward comes before the closing event, and only for a finished video; other results
        // raise onAdClosed alone. Amount and type are read from the settings when the ad ends, not
        // when it was shown.
        if (r == ShowResult::Finished) {
            Reward reward{runtime().settings().rewardAmount, runtime().settings().rewardType};
            onAdRewarded.raise(reward);
        }
        onAdClosed.raise();
    };
    ad.clicked = [keep, this] { onAdLeavingApplication.raise(); };
    if (runtime().show(std::move(ad))) consume();
}

// The rewarded video needs a shared_ptr owner because its show() calls shared_from_this().
PrimaryNetwork::PrimaryNetwork(AdRuntime& runtime)
    : runtime_(runtime), rewarded_(std::make_shared<RewardBasedVideoAd>(runtime)) {}

std::shared_ptr<BannerView> PrimaryNetwork::createBanner(std::string adUnitId, AdSize size,
                                                         AdPosition position) {
    auto b = std::make_shared<BannerView>(runtime_, std::move(adUnitId), size, position);
    banners_.push_back(b);
    return b;
}

std::shared_ptr<InterstitialAd> PrimaryNetwork::createInterstitial(std::string adUnitId) {
    return std::make_shared<InterstitialAd>(runtime_, std::move(adUnitId));
}

std::vector<std::shared_ptr<BannerView>> PrimaryNetwork::banners() const {
    // Destroyed banners are dropped here, on reading, which is why banners_ is mutable. The caller
    // gets its own list, so later pruning does not disturb a loop over it.
    std::erase_if(banners_, [](const auto& b) { return b->isDestroyed(); });
    return banners_;
}

}  // namespace services::ads
