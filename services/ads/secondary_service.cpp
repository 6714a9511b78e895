/*
 * Serves full-screen ads from a fixed set of placement ids, each with its own load state.
 * initialize() starts the loads, isReady() gates show(), and the end of an ad starts the next load
 * for its placement. order_ keeps the ids as given because the map sorts them and would lose which
 * one is the default.
 */
#include "services/ads/secondary_service.h"

namespace services::ads {

class SecondaryService::Placement : public Loadable {
  public:
    explicit Placement(AdRuntime& runtime) : Loadable(runtime) {}
    void load() { startLoading(); }
    void used() { consume(); }
};

SecondaryService::SecondaryService(AdRuntime& runtime, std::vector<std::string> placements)
    : runtime_(runtime), order_(std::move(placements)) {
    for (const auto& id : order_)
        placements_[id] = std::make_shared<Placement>(runtime_);
}

void SecondaryService::initialize(const std::string& gameId) {
    if (initialized_ || gameId.empty()) return;
    initialized_ = true;
    for (const auto& id : order_)
        placements_[id]->load();
}

bool SecondaryService::isReady() const {
    return !order_.empty() && isReady(order_.front());
}

bool SecondaryService::isReady(const std::string& placementId) const {
    // While an ad is up no placement counts as ready, even one that has loaded.
    if (!initialized_ || runtime_.isShowing()) return false;
    auto it = placements_.find(placementId);
    return it != placements_.end() && it->second->isLoaded();
}

void SecondaryService::show() {
    if (!order_.empty()) show(order_.front(), {});
}

void SecondaryService::show(const std::string& placementId) {
    show(placementId, {});
}

void SecondaryService::show(const std::string& placementId, ShowOptions options) {
    auto callback = std::move(options.resultCallback);
    // The posted task carries its own copy of the callback, and a failure does not call back from
    // inside show().
    auto report = [this, callback](ShowResult r) {
        if (callback) runtime_.post([callback, r] { callback(r); });
    };
    if (!isReady(placementId)) {
        report(ShowResult::Failed);
        return;
    }
    // at() finds the id because isReady() has just looked it up.
    std::shared_ptr<Placement> p = placements_.at(placementId);
    FullScreenAd ad;
    ad.title = placementId == kRewardedPlacement ? "Rewarded video" : "Video ad";
    ad.rewarded = placementId == kRewardedPlacement;
    ad.length =
        ad.rewarded ? runtime_.settings().rewardedSeconds : runtime_.settings().interstitialSeconds;
    // The callback holds the placement itself, so the reload works without going back through the
    // service. It starts before the result is passed on.
    ad.ended = [p, callback](ShowResult r) {
        p->load();  // the next ad for this placement
        if (callback) callback(r);
    };
    // The placement is marked used only after the runtime accepts the ad; a refusal keeps its
    // load.
    if (!runtime_.show(std::move(ad))) {
        report(ShowResult::Failed);
        return;
    }
    p->used();
}

}  // namespace services::ads
