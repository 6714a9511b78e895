/*
 * Registers the one setting of each marker, the flag that extends it to descendants, with the type
 * builder.
 */
#include "engine/nav/nav_surface.h"

#include "engine/core/type_builder.h"

namespace engine {

void NavMeshSurface::describe(TypeBuilder<NavMeshSurface>& t) {
    t.field("includeChildren", &NavMeshSurface::includeChildren);
}

void NavMeshIgnore::describe(TypeBuilder<NavMeshIgnore>& t) {
    t.field("includeChildren", &NavMeshIgnore::includeChildren);
}

}  // namespace engine
