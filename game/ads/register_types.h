#pragma once
#include "engine/core/type_registry.h"

namespace engine {
class World;
}

namespace game {

// The advertising components: MonetizationManager, RewardedVideoButtonWatch.
void registerAdsTypes(engine::Registry& registry);

// Installs the stand-in ad services for this run: the mode from the launch settings (the
// driver's --ads), load and show lengths from assets/settings/ads.json. Keeps services a
// test installed already.
void installAdServices(engine::World& world);

}  // namespace game
