/*
 * Registers three navigation types with the given registry, each under a string spelled like its
 * C++ class name.
 */
#include "engine/core/type_builder.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_surface.h"
#include "engine/setup.h"

namespace engine {

void registerNavTypes(Registry& registry) {
    registerType<NavMeshSurface>(registry, "NavMeshSurface");
    registerType<NavMeshIgnore>(registry, "NavMeshIgnore");
    registerType<NavMeshAgent>(registry, "NavMeshAgent");
}

}  // namespace engine
