#pragma once
// Marks walkable ground for the navigation mesh: the solid colliders of this object (and,
// with includeChildren, of its descendants) are surfaces agents may walk on, where they face
// up and are not steeper than the build's slope limit. Every other solid collider of the
// scene that belongs to no moving body is an obstacle. Triggers, moving bodies (rigid bodies,
// the walking character) and the agents' own colliders are left out.
#include "engine/core/component.h"

namespace engine {

template <class T>
class TypeBuilder;

class NavMeshSurface : public Component {
  public:
    bool includeChildren = true;
    static void describe(TypeBuilder<NavMeshSurface>& t);
};

// Leaves the colliders of this object (and, with includeChildren, of its descendants) out of
// the navigation mesh altogether: neither ground nor obstacle. For doors that open, curtains,
// signs: things agents walk through or under.
class NavMeshIgnore : public Component {
  public:
    bool includeChildren = true;
    static void describe(TypeBuilder<NavMeshIgnore>& t);
};

}  // namespace engine
