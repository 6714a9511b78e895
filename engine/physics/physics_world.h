#pragma once
// The physics world (on Bullet): colliders, rigid bodies, the walking character, cars, ray
// casts and trigger volumes. Install it once per world, before scenes load:
//
//     world.install<engine::PhysicsWorld>(world);
//
// It steps at the world's fixed 50 Hz step (Subsystem::fixedStep), between frames:
//   1. every enabled collider of an active object is placed where its object now is (moves
//      made by game code since the last step are seen here, teleports included); only those
//      whose object or a parent moved, or whose fields changed, cost anything;
//   2. cars apply their driving input; dynamic bodies move; their objects are written back;
//   3. trigger reports are delivered (below).
//
// Trigger reports. A pair reports when at least one of the two colliders is a trigger and at
// least one of them belongs to a moving body (an active Rigidbody, kinematic or dynamic, or a
// CharacterController, on its object or an ancestor), and the two belong to different bodies.
// Two colliders of nothing that moves (a static trigger and a wall) never report. Contact is
// exact: the shapes themselves overlap, not their bounding boxes (tested by our own shape
// test on the pairs Bullet's broad phase finds; see shape_overlap.h).
//   - onTriggerEnter(other): at the first step the shapes overlap;
//   - onTriggerStay(other):  at every following step while they still overlap;
//   - onTriggerExit(other):  at the first step they no longer overlap.
// Each report goes to every enabled component of both colliders' objects, each getting the
// other collider; the trigger's object hears first (of two triggers, the one that came into
// the world first). Within a step: all enters, then all stays, then all exits, in a fixed
// order (so the same inputs give the same reports).
// Deactivating an object or disabling (or destroying) a collider ends its contacts silently:
// no exit is reported, nothing more is reported while it is off, and when it comes back inside
// a volume that is a new enter. Unloading a scene reports nothing either.
//
// Ray casts see the transforms of the frame they run in (the world is brought up to date at
// the first query of each frame); rays that start inside a collider do not hit it. By default
// they hit triggers too (`queriesHitTriggers`), like solids.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/world.h"

namespace engine {

class Collider;
class Rigidbody;
class CharacterController;
class VehicleController;
namespace physics_detail {
struct Impl;
}

// Layer masks: bit i stands for layer i of the project settings.
using LayerMask = uint32_t;
inline constexpr LayerMask kAllLayers = 0xFFFFFFFFu;
inline constexpr LayerMask kDefaultRaycastLayers = ~(1u << 2);  // all but "Ignore Raycast"
// Longest ray cast: "unbounded" rays are cut here (scene units).
inline constexpr float kMaxRayDistance = 10000.0f;

enum class QueryTriggers { UseGlobal, Ignore, Collide };

struct RaycastHit {
    Collider* collider = nullptr;    // the collider hit
    GameObject* object = nullptr;    // its rigid body's object, or the collider's own object
    Rigidbody* rigidbody = nullptr;  // the attached rigid body, if any
    Vec3 point;
    Vec3 normal;
    float distance = 0;
};

class PhysicsWorld : public Subsystem {
  public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // ---- queries ----
    // The nearest collider along the ray within `maxDistance` (inclusive) whose object's layer
    // is in `layers`. The direction need not be unit length; a zero direction hits nothing.
    std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                      LayerMask layers = kDefaultRaycastLayers,
                                      QueryTriggers triggers = QueryTriggers::UseGlobal);
    std::optional<RaycastHit> raycast(const Ray& ray, float maxDistance,
                                      LayerMask layers = kDefaultRaycastLayers,
                                      QueryTriggers triggers = QueryTriggers::UseGlobal) {
        return raycast(ray.origin, ray.direction, maxDistance, layers, triggers);
    }
    // Every collider along the ray, nearest first.
    std::vector<RaycastHit> raycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                       LayerMask layers = kDefaultRaycastLayers,
                                       QueryTriggers triggers = QueryTriggers::UseGlobal);
    // Colliders whose shape overlaps the sphere.
    std::vector<Collider*> overlapSphere(Vec3 center, float radius, LayerMask layers = kAllLayers,
                                         QueryTriggers triggers = QueryTriggers::UseGlobal);
    bool queriesHitTriggers = true;
    // The top of the first static solid (a collider of nothing that moves; no trigger)
    // straight below `p`, looking from `above` over it down to `below` under it: the floor a
    // walker there stands on. Static solids stay put within a frame, so this neither brings
    // the world up to date nor sees moves made since the last step or query.
    std::optional<Vec3> staticFloorBelow(Vec3 p, float above, float below) const;

    // ---- settings ----
    Vec3 gravity() const { return gravity_; }
    void setGravity(Vec3 g);
    // Solids and triggers on these two layers pass through each other and report nothing.
    void ignoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool layersCollide(int layerA, int layerB) const;
    // A mask of the named layers of the project settings; unknown names are logged and left
    // out.
    LayerMask layerMask(std::initializer_list<std::string_view> names) const;

    // Places every collider where its object is now. Queries do this by themselves once per
    // frame; call it after moving objects when a query in the same frame must see the move.
    void syncTransforms();

    // ---- figures ----
    size_t colliderCount() const;
    size_t triggerPairCount() const;  // pairs overlapping at the last step

    // ---- Subsystem ----
    void fixedStep(float dt) override;

    // Used by the components of this folder.
    physics_detail::Impl& impl() { return *impl_; }
    World& world() const { return world_; }

  private:
    friend class Collider;
    friend class Rigidbody;
    friend class CharacterController;
    friend class VehicleController;
    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    void addBody(Rigidbody& b);
    void removeBody(Rigidbody& b);
    void addVehicle(VehicleController& v);
    void removeVehicle(VehicleController& v);
    void syncForQuery();
    void deliverTriggerReports();

    World& world_;
    std::unique_ptr<physics_detail::Impl> impl_;
    Vec3 gravity_{0, -9.81f, 0};
    uint64_t syncedFrame_ = UINT64_MAX;
    bool dirty_ = true;
    uint32_t layerCollides_[32];
    std::vector<VehicleController*> vehicles_;
};

// Ray cast through the world's PhysicsWorld; no hit when none is installed. A camera turns a
// screen point into a ray (Camera::screenPointToRay) and passes it here; "unbounded" casts
// pass kMaxRayDistance.
std::optional<RaycastHit> raycast(World& world, Vec3 origin, Vec3 direction, float maxDistance,
                                  LayerMask layers = kDefaultRaycastLayers,
                                  QueryTriggers triggers = QueryTriggers::UseGlobal);
inline std::optional<RaycastHit> raycast(World& world, const Ray& ray, float maxDistance,
                                         LayerMask layers = kDefaultRaycastLayers,
                                         QueryTriggers triggers = QueryTriggers::UseGlobal) {
    return raycast(world, ray.origin, ray.direction, maxDistance, layers, triggers);
}

}  // namespace engine
