/*
 * Registers Animator under the name "Animator" in the registry it is given.
 */
#include "engine/anim/animator.h"
#include "engine/core/type_builder.h"
#include "engine/setup.h"

namespace engine {

void registerAnimTypes(Registry& registry) {
    registerType<Animator>(registry, "Animator");
}

}  // namespace engine
