#pragma once
#include "engine/core/type_registry.h"

namespace engine {
class World;
}

namespace game {

// The game's state types: GameManager, BootLoader.
void registerStateTypes(engine::Registry& registry);
// Teaches the world's asset store to read the player's record (the authored starting record).
void installRecordLoader(engine::World& world);

}  // namespace game
