/*
 * Enters this folder's component types in the registry under names equal to their class names.
 * Nothing is registered until registerWorldTypes is called with a registry.
 */
#include "game/world/register_types.h"

#include "game/world/door_zones.h"
#include "game/world/enter_edit_mode.h"
#include "game/world/image_fade_black.h"
#include "game/world/keep_in_town.h"
#include "game/world/markers.h"
#include "game/world/only_in_levels.h"

namespace game {

void registerWorldTypes(engine::Registry& registry) {
    // DoorZone is abstract, so no object can be made of it alone; it is listed because it
    // describes the `NewPlayerPos` field and the `Fade` op.
    engine::registerType<DoorZone>(registry, "DoorZone");
    // The door zones name DoorZone as their base and have no `describe` of their own; a new zone
    // needs the same second argument.
    engine::registerType<GoToComputerShop, DoorZone>(registry, "GoToComputerShop");
    engine::registerType<GoToDesignLogoShop, DoorZone>(registry, "GoToDesignLogoShop");
    engine::registerType<GoToHome, DoorZone>(registry, "GoToHome");
    engine::registerType<GoToOffice, DoorZone>(registry, "GoToOffice");
    engine::registerType<GoToPawnShop, DoorZone>(registry, "GoToPawnShop");
    engine::registerType<GetOutOfComputerShop, DoorZone>(registry, "GetOutOfComputerShop");
    engine::registerType<GetOutOfDesignLogoShop, DoorZone>(registry, "GetOutOfDesignLogoShop");
    engine::registerType<GetOutOfHome, DoorZone>(registry, "GetOutOfHome");
    engine::registerType<GetOutOfPawnShop, DoorZone>(registry, "GetOutOfPawnShop");
    engine::registerType<ImageFadeBlack>(registry, "ImageFadeBlack");
    engine::registerType<EnterEditMode>(registry, "EnterEditMode");
    // The markers are registered without a base: BobbingMarker has no `describe` and is not
    // registered itself.
    engine::registerType<CafeMarker>(registry, "CafeMarker");
    engine::registerType<CarMarker>(registry, "CarMarker");
    engine::registerType<Markers>(registry, "Markers");
    engine::registerType<KeepInTown>(registry, "KeepInTown");
    engine::registerType<OnlyInLevels>(registry, "OnlyInLevels");
}

}  // namespace game
