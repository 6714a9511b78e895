#pragma once
// The one place where the game talks to advertising: banners and interstitials from the
// primary network, rewarded videos from either service, and the cash credit of a finished
// video through the main menu. Lives on a persistent object of the start-up scene.
#include <memory>
#include <string>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/type_builder.h"
#include "game/state/game_data.h"
#include "services/ads/ad_services.h"

namespace game {

// Where the banner goes; each maps to the network's position of the same name.
enum class BannerAdPos { Bottom, BottomLeft, BottomRight, Center, Top, TopLeft, TopRight };

class MonetizationManager : public engine::Component {
  public:
    static inline engine::Ref<MonetizationManager> instance;
    static constexpr const char* RewardedPlacementId = "rewardedVideo";

    std::string InterstitialAdID = "primary-7310/interstitial-menu";
    std::string BannerAdID;
    std::string RewardedAdID;
    BannerAdPos BannerAdPosition = BannerAdPos::Bottom;
    services::ads::AdPosition BannerAdPOSITIONS = services::ads::AdPosition::Bottom;
    std::string SecondaryGameId;
    engine::AssetRef<GameData> Gdata;

    std::shared_ptr<services::ads::BannerView> bannerAd;
    std::shared_ptr<services::ads::InterstitialAd> interstitial;
    services::ads::RewardBasedVideoAd* rewardBasedVideoAd = nullptr;

    void awake() override;
    void start() override;
    void onDestroy() override;

    void RequestInterstitialAds();
    void LoadInterstitial() { RequestInterstitialAds(); }
    void showBannerAd();
    void HideBannerAd();
    void showInterstitialAd();
    void ShowInterstitialMediation();
    void ShowSecondaryInterstitial();
    void RequestRewardBasedVideo();
    void LoadRewardedVideoAD() { RequestRewardBasedVideo(); }
    void ShowRewardedVideoMediation();
    void ShowRewardeVideoAd();
    void ShowSecondaryRewardedVideo();
    void HandleShowResult(services::ads::ShowResult result);
    void RewardedVideoComplete();
    void IsRewardedVideoLoaded();
    void AssignBannerPoitions();

    static void describe(engine::TypeBuilder<MonetizationManager>& t);

  private:
    void Interstitial_OnAdClosed() { RequestInterstitialAds(); }
    bool removeAds() const { return Gdata && Gdata->RemoveAds; }
    bool primaryInterstitialLoaded() const { return interstitial && interstitial->isLoaded(); }
    bool primaryVideoLoaded() const { return rewardBasedVideoAd && rewardBasedVideoAd->isLoaded(); }
    services::ads::AdServices* services() const;

    services::ads::Subscription interstitialClosed_;
    std::vector<services::ads::Subscription> videoEvents_;
    bool registered_ = false;
};

}  // namespace game
