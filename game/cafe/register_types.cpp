/*
 * Enters the café's component types in the registry the caller passes in, each under a string
 * equal to its class name.
 */
#include "game/cafe/register_types.h"

#include "game/cafe/cafe_door_open_by_public.h"
#include "game/cafe/check_exit.h"
#include "game/cafe/clear_garbage.h"
#include "game/cafe/customer_wandering.h"
#include "game/cafe/in_cafe.h"
#include "game/cafe/paired_door_leaf.h"

namespace game {

void registerCafeTypes(engine::Registry& registry) {
    // The string is separate from the template argument, so renaming a class leaves its registered
    // name unchanged.
    engine::registerType<CustomerWandering>(registry, "CustomerWandering");
    engine::registerType<InCafe>(registry, "InCafe");
    engine::registerType<CafeDoorOpenByPublic>(registry, "CafeDoorOpenByPublic");
    engine::registerType<CheckExit>(registry, "CheckExit");
    engine::registerType<ClearGarbage>(registry, "ClearGarbage");
    engine::registerType<PairedDoorLeaf>(registry, "PairedDoorLeaf");
}

}  // namespace game
