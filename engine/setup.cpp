#include "engine/setup.h"

namespace engine {

void registerCoreTypes(Registry& /*registry*/) {}

void registerEngineTypes(Registry& registry) {
    registerCoreTypes(registry);
    registerRenderTypes(registry);
    registerUiTypes(registry);
    registerAudioTypes(registry);
    registerInputTypes(registry);
    registerPhysicsTypes(registry);
    registerNavTypes(registry);
    registerAnimTypes(registry);
}

}  // namespace engine
