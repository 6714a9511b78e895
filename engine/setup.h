#pragma once
// Putting the engine together: every engine component type into a registry, and the
// backend-neutral subsystems into a world. Platforms add their backends on top.
#include "engine/core/type_registry.h"

namespace engine {

class World;

void registerRenderTypes(Registry& registry);
void registerUiTypes(Registry& registry);
void registerAudioTypes(Registry& registry);
void registerInputTypes(Registry& registry);
void registerPhysicsTypes(Registry& registry);
void registerNavTypes(Registry& registry);
void registerAnimTypes(Registry& registry);

// All of the above.
void registerEngineTypes(Registry& registry);

// Installs the physics world, then the navigation world (engine/physics/physics_world.h,
// engine/nav/nav_world.h). Install Input before, so cars and the walking character read it.
void installPhysicsAndNavigation(World& world);

// Installs the engine's own subsystems into a world, each with its null backend (input,
// application, HTTP with the NullHttpClient, rendering with the NullRenderer, UI and its
// event system, audio with the recording backend) and the resource loaders (textures,
// sprites, clips). Safe to call when some are installed already. A platform swaps in real
// backends afterwards; a real HTTP client must be installed before this call.
void installEngine(World& world);

}  // namespace engine
