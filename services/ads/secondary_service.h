#pragma once
// The secondary ad service (a stand-in): initialized with a game id, it serves full-screen ads
// by placement and reports how each one ended. A placement loads again after it was shown.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "services/ads/ad_runtime.h"

namespace services::ads {

struct ShowOptions {
    std::function<void(ShowResult)> resultCallback;
};

class SecondaryService {
  public:
    static constexpr const char* kDefaultPlacement = "video";
    static constexpr const char* kRewardedPlacement = "rewardedVideo";

    // `placements`: the ids this game's account knows; the first is the default one.
    explicit SecondaryService(AdRuntime& runtime, std::vector<std::string> placements = {
                                                      kDefaultPlacement, kRewardedPlacement});

    // Starts loading every placement. Initializing again changes nothing; an empty id leaves
    // the service uninitialized (nothing is ever ready).
    void initialize(const std::string& gameId);
    bool isInitialized() const { return initialized_; }

    bool isReady() const;
    bool isReady(const std::string& placementId) const;
    // Shows a ready placement. A placement that is not ready (or unknown, or another ad is
    // up) reports Failed to the callback, at the next step like every result.
    void show();
    void show(const std::string& placementId);
    void show(const std::string& placementId, ShowOptions options);

  private:
    class Placement;
    AdRuntime& runtime_;
    std::vector<std::string> order_;
    std::map<std::string, std::shared_ptr<Placement>, std::less<>> placements_;
    bool initialized_ = false;
};

}  // namespace services::ads
