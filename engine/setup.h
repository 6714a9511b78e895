#pragma once
// Putting the engine together: every engine component type into a registry, and the
// backend-neutral subsystems into a world. Platforms add their backends on top.
#include "engine/core/type_registry.h"

namespace engine {

class World;

void registerCoreTypes(Registry& registry);
void registerRenderTypes(Registry& registry);
void registerUiTypes(Registry& registry);
void registerAudioTypes(Registry& registry);
void registerInputTypes(Registry& registry);
void registerPhysicsTypes(Registry& registry);
void registerNavTypes(Registry& registry);
void registerAnimTypes(Registry& registry);

// All of the above.
void registerEngineTypes(Registry& registry);

}  // namespace engine
