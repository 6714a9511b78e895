#pragma once
// A navigation agent: walks its object over the navigation mesh to a destination, turning
// to face where it goes and keeping clear of other agents. Its object's position is written
// every frame; moving the object by other means by more than a quarter unit (a teleport)
// puts the agent there, back on the mesh. Give the object a kinematic Rigidbody and a collider when
// trigger volumes must see it.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

template <class T>
class TypeBuilder;
class NavWorld;
namespace nav_detail {
struct AgentSlot;
}

class NavMeshAgent : public Component {
  public:
    float speed = 3.5f;           // units per second, at most
    float acceleration = 8.0f;    // units per second squared
    float angularSpeed = 360.0f;  // degrees per second when turning to face its way
    float radius = 0.4f;
    float height = 1.8f;
    float baseOffset = 0.0f;  // object position above the mesh surface
    bool updateRotation = true;
    int avoidanceQuality = 3;  // 0 (none) .. 3 (best)

    // Walks to the nearest mesh point to `target`. Cheap to call every frame: an unchanged
    // target changes nothing. False when the agent is off the mesh or the target is nowhere
    // near it.
    bool SetDestination(Vec3 target);
    void ResetPath();
    // Puts the agent at `position` (moved onto the mesh), keeping its destination.
    bool Warp(Vec3 position);

    Vec3 position() const;
    Vec3 velocity() const;
    Vec3 destination() const { return destination_; }
    // Along the path to the destination; 0 without one.
    float remainingDistance() const;
    bool hasPath() const;
    bool pathPending() const;
    bool isOnNavMesh() const;

    void onEnable() override;
    void onDisable() override;

    static void describe(TypeBuilder<NavMeshAgent>& t);

  private:
    friend class NavWorld;
    nav_detail::AgentSlot* slot_ = nullptr;
    Vec3 destination_;
    bool hasDestination_ = false;
};

}  // namespace engine
