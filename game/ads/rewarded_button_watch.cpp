/*
 * Asks the ad manager once at start and then at a steady interval; a check made while no manager
 * exists does nothing.
 */
#include "game/ads/rewarded_button_watch.h"

#include <algorithm>

#include "game/ads/monetization_manager.h"

namespace game {

void RewardedVideoButtonWatch::start() {
    Check();
    // The period never drops below 0.05 s: an Interval of 0 gives about twenty checks a second.
    invokeRepeating("Check", Interval, std::max(Interval, 0.05f));
}

void RewardedVideoButtonWatch::Check() {
    if (MonetizationManager* m = MonetizationManager::instance.get()) m->IsRewardedVideoLoaded();
}

void RewardedVideoButtonWatch::describe(engine::TypeBuilder<RewardedVideoButtonWatch>& t) {
    t.field("Interval", &RewardedVideoButtonWatch::Interval)
        .op("Check", &RewardedVideoButtonWatch::Check);
}

}  // namespace game
