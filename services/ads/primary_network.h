#pragma once
// The primary ad network (a stand-in): banners, interstitials and the single rewarded-video
// object, by ad unit id. Events come from the services' per-frame step on the main thread.
#include <memory>
#include <string>
#include <vector>

#include "services/ads/ad_runtime.h"
#include "services/ads/event.h"

namespace services::ads {

enum class AdPosition { Bottom, BottomLeft, BottomRight, Center, Top, TopLeft, TopRight };
const char* adPositionName(AdPosition p);

// Smart size: the width of the screen, a height the network picks for it.
enum class AdSize { SmartBanner };

// What a load asks for. Ours carry no targeting.
struct AdRequest {};

struct Reward {
    double amount = 0;
    std::string type;
};

class BannerView : public Loadable {
  public:
    BannerView(AdRuntime& runtime, std::string adUnitId, AdSize size, AdPosition position);

    const std::string& adUnitId() const { return adUnitId_; }
    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }

    // Loads; the banner shows itself once loaded unless it was hidden.
    void loadAd(const AdRequest& request);
    void show();
    void hide();
    // Takes the banner off the screen for good.
    void destroy();

    bool isVisible() const { return isLoaded() && !hidden_ && !destroyed_; }
    bool isDestroyed() const { return destroyed_; }

  private:
    std::string adUnitId_;
    AdSize size_;
    AdPosition position_;
    bool hidden_ = false;
    bool destroyed_ = false;
};

// What the interstitial and the rewarded video share: the events of loading and of being
// shown.
class FullScreenLoadable : public Loadable {
  public:
    Event<> onAdLoaded;
    Event<const std::string&> onAdFailedToLoad;
    Event<> onAdOpening;
    Event<> onAdClosed;

  protected:
    using Loadable::Loadable;

  private:
    void loaded() override { onAdLoaded.raise(); }
    void failedToLoad(const std::string& m) override { onAdFailedToLoad.raise(m); }
};

class InterstitialAd : public FullScreenLoadable {
  public:
    InterstitialAd(AdRuntime& runtime, std::string adUnitId);

    const std::string& adUnitId() const { return adUnitId_; }
    void loadAd(const AdRequest& request);
    // Shows it when loaded (and no other ad is up); an interstitial is used up by showing.
    void show();

  private:
    std::string adUnitId_;
};

class RewardBasedVideoAd : public FullScreenLoadable {
  public:
    explicit RewardBasedVideoAd(AdRuntime& runtime) : FullScreenLoadable(runtime) {}

    void loadAd(const AdRequest& request, const std::string& adUnitId);
    // Shows the loaded video; it is used up by showing.
    void show();

    Event<> onAdStarted;
    Event<const Reward&> onAdRewarded;
    Event<> onAdLeavingApplication;
};

class PrimaryNetwork {
  public:
    explicit PrimaryNetwork(AdRuntime& runtime);

    // The network keeps a banner until it is destroyed, like a view added to the screen.
    std::shared_ptr<BannerView> createBanner(std::string adUnitId, AdSize size,
                                             AdPosition position);
    std::shared_ptr<InterstitialAd> createInterstitial(std::string adUnitId);
    // The network's one rewarded-video object.
    RewardBasedVideoAd& rewardBasedVideo() { return *rewarded_; }

    // Banners created and not destroyed, oldest first.
    std::vector<std::shared_ptr<BannerView>> banners() const;

  private:
    AdRuntime& runtime_;
    std::shared_ptr<RewardBasedVideoAd> rewarded_;
    mutable std::vector<std::shared_ptr<BannerView>> banners_;
};

}  // namespace services::ads
