/*
 * Joins the parts of the game into one set-up: registerGameTypes collects each group's component
 * types in the registry, and installGame applies the saved settings, then adds the record loader
 * and the ad and online services to a world.
 */
#include "game/game_setup.h"

#include "engine/core/application.h"
#include "engine/core/world.h"
#include "game/ads/register_types.h"
#include "game/audio/register_types.h"
#include "game/cafe/register_types.h"
#include "game/customise/register_types.h"
#include "game/economy/register_types.h"
#include "game/gameplay/register_types.h"
#include "game/menus/register_types.h"
#include "game/online/register_types.h"
#include "game/state/player_settings.h"
#include "game/state/register_types.h"
#include "game/world/register_types.h"

namespace game {

void registerGameTypes(engine::Registry& registry) {
    registerStateTypes(registry);
    registerOnlineTypes(registry);
    registerAudioTypes(registry);
    registerAdsTypes(registry);
    registerMenusTypes(registry);
    registerGameplayTypes(registry);
    registerCafeTypes(registry);
    registerEconomyTypes(registry);
    registerCustomiseTypes(registry);
    registerWorldTypes(registry);
}

void installGame(engine::World& world) {
    // The player's saved look, frame-rate and screen settings hold from the first frame.
    auto* app = world.get<engine::Application>();
    // A world without an Application has no frame-rate cap to offer, so 60 is passed to the
    // settings load instead.
    PlayerSettings::load(world.prefs(), app ? app->frameRateCap() : 60).applyToEngine(world);
    installRecordLoader(world);
    installAdServices(world);
    installOnlineServices(world);
}

}  // namespace game
