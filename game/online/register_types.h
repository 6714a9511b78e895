#pragma once
#include "engine/core/type_registry.h"

namespace engine {
class World;
}

namespace game {

// CloudProfileManager, OnlineTimeManager, DailyReward, LeaderboardManager, PanelPopIn.
void registerOnlineTypes(engine::Registry& registry);

// The run's back-end client (from LaunchSettings.backend: off, embedded or an address, the
// title from "settings/backend.json"), unless one is installed already. Without launch
// settings (tests) it installs nothing.
void installOnlineServices(engine::World& world);

}  // namespace game
