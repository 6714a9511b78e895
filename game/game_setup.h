#pragma once
// Putting the game together: its component types and what a world needs to run it.
#include "engine/core/type_registry.h"

namespace engine {
class World;
}

namespace game {

// Every game component type (the engine's are registered separately).
void registerGameTypes(engine::Registry& registry);
// Resource loaders and game services a world needs before the start-up scene loads.
void installGame(engine::World& world);

// The scene the game starts with; it brings the persistent objects, then goes on.
inline constexpr const char* kStartupScene = "Boot";

}  // namespace game
