#pragma once
// Private to engine/physics/*.cpp: the bookkeeping between our components and Bullet's
// objects. Bullet's classes are only declared here; the .cpp files include Bullet itself.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/ref.h"
#include "engine/physics/collider.h"
#include "engine/physics/floor_columns.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

class btCollisionObject;
class btCollisionShape;
class btConvexShape;
class btCompoundShape;
class btRigidBody;
class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btDbvtBroadphase;
class btSequentialImpulseConstraintSolver;
class btDiscreteDynamicsWorld;
class btVector3;
struct btBroadphaseProxy;
class btQuaternion;
class btTransform;

namespace engine {

class TypeInfo;
class CharacterController;

namespace physics_detail {

// What one Bullet object of ours stands for. Every Bullet object's user pointer is its Entry.
enum class Kind : uint8_t {
    StaticSolid,     // a solid collider of no body
    KinematicSolid,  // a solid collider of a kinematic body or of the walking character
    DynamicProxy,    // a solid collider of a dynamic body, placed for queries and triggers
    DynamicBody,     // a dynamic body's simulated compound of its solid colliders
    TriggerStatic,   // a trigger of no body
    TriggerMoving,   // a trigger of a moving body
};

inline bool isTriggerKind(Kind k) {
    return k == Kind::TriggerStatic || k == Kind::TriggerMoving;
}
inline bool isMovingKind(Kind k) {
    return k == Kind::KinematicSolid || k == Kind::DynamicProxy || k == Kind::TriggerMoving;
}
inline bool isQueryKind(Kind k) {
    return k != Kind::DynamicBody;
}
// Solids to the simulation: what dynamic bodies hit and car wheels stand on.
inline bool isSimulatedSolidKind(Kind k) {
    return k == Kind::StaticSolid || k == Kind::KinematicSolid || k == Kind::DynamicBody;
}
// Solids to queries and the walking character: a dynamic body is seen through its proxies.
inline bool isQuerySolidKind(Kind k) {
    return k == Kind::StaticSolid || k == Kind::KinematicSolid || k == Kind::DynamicProxy;
}

struct ColliderSlot;
struct BodySlot;

struct Entry {
    Kind kind = Kind::StaticSolid;
    int layer = 0;
    const Component* body = nullptr;   // the owning Rigidbody or CharacterController
    ColliderSlot* collider = nullptr;  // null for a DynamicBody
    BodySlot* bodySlot = nullptr;      // for a DynamicBody
};

struct ColliderSlot {
    Collider* collider = nullptr;
    const GameObject* owner = nullptr;  // the collider's object, for the walk in sync()
    size_t index = 0;                   // in Impl::colliders
    uint64_t serial = 0;
    Entry entry;
    std::unique_ptr<btCollisionObject> object;
    std::unique_ptr<btCollisionShape> shape;
    WorldShape built;         // the shape as last placed
    uint32_t placements = 0;  // times `built` changed, which trigger pairs remember answers by
    // What the shape was last worked out from: its object's pose, read at that hierarchy
    // stamp, and the collider's own settings.
    WorldPose pose;
    uint64_t poseStamp = 0;
    ShapeSettings settings;
    // The body it belongs to, looked up again only when bodies or parents changed.
    const Component* body = nullptr;
    Rigidbody* rigidbody = nullptr;
    uint64_t bodiesVersion = UINT64_MAX;
    uint64_t hierarchyVersion = UINT64_MAX;
    bool inWorld = false;
    // Its object's transform is watched, so that a sync hears when it moved instead of
    // looking at it every time (see Impl::movers for those that are not).
    bool watching = false;
    BodySlot* compoundOwner = nullptr;  // the dynamic body whose compound holds `shape`
    ~ColliderSlot();
};

struct BodySlot {
    Rigidbody* rb = nullptr;
    size_t index = 0;  // in Impl::bodies
    Entry entry;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btCollisionShape> placeholder;  // while no solid collider belongs to it
    std::vector<ColliderSlot*> members;             // in the compound, in child order
    std::vector<ColliderSlot*> seen;                // gathered by the current sync
    bool inWorld = false;
    bool usingCompound = false;
    bool massDirty = true;
    WorldPose lastPose;      // the object's pose as last written or read
    uint64_t poseStamp = 0;  // the hierarchy stamp lastPose was read at
    // Settings as last applied.
    float mass = -1, drag = -1, angularDrag = -1;
    bool useGravity = true, freezeRotation = false;
    Vec3 centerOfMass;
    bool simulatedAtSync = false;  // whether its colliders were placed as a simulated body's
    ~BodySlot();
};

class PairFilter;

struct SweepHit {
    bool hit = false;
    float fraction = 1;  // of the way from start to end
    Vec3 normal;         // of the surface hit, facing the mover
    Collider* collider = nullptr;
};

struct Penetration {
    Vec3 normal;  // the way out
    float depth = 0;
};

// One overlapping pair with a trigger, by collider serials (a < b), as a step finds it.
struct FoundPair {
    uint64_t a = 0, b = 0;
    ColliderSlot* sa = nullptr;
    ColliderSlot* sb = nullptr;
    bool operator<(const FoundPair& o) const { return a != o.a ? a < o.a : b < o.b; }
    bool operator==(const FoundPair& o) const { return a == o.a && b == o.b; }
};

// A pair kept from the step that found it to the step that sees it part, so that each pair
// makes its weak references once rather than at every step.
struct TriggerPair {
    uint64_t a = 0, b = 0;
    Ref<Collider> ca, cb;
    bool entered = false;    // new at the last step
    bool forgotten = false;  // one of its colliders left the world while reports ran
    bool operator<(const FoundPair& o) const { return a != o.a ? a < o.a : b < o.b; }
    bool operator==(const FoundPair& o) const { return a == o.a && b == o.b; }
};

struct Impl {
    explicit Impl(PhysicsWorld& owner);
    ~Impl();

    PhysicsWorld& owner;
    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics;
    std::unique_ptr<PairFilter> filter;

    std::vector<std::unique_ptr<ColliderSlot>> colliders;
    std::vector<std::unique_ptr<BodySlot>> bodies;
    std::vector<BodySlot*> simulatedBodies;  // the bodies not kinematic at the last sync
    std::vector<TriggerPair> pairs;          // overlapping at the last step, sorted
    // Kept between steps for their room only.
    std::vector<FoundPair> found;
    std::vector<TriggerPair> nextPairs, parted;
    bool reporting = false;  // trigger reports are being delivered from `pairs`
    uint64_t nextSerial = 1;
    // Counts the bodies (rigid bodies and walking characters) coming and going, which can
    // change what body any collider belongs to.
    uint64_t bodiesVersion = 0;
    // Counts changes to the static solids (placed, built, gone), which the floor columns
    // follow.
    uint64_t staticEpoch = 0;
    mutable uint64_t columnsEpoch = UINT64_MAX;
    mutable FloorColumns columns;
    // A sync looks at the colliders whose objects moved since the last one (World::takeMoved)
    // and at the few it cannot watch that way: the walking character (whose size fields are
    // plain fields) and the colliders of simulated bodies (which tell their body every sync
    // that they belong to it). Everything else is as it was, unless colliders came or went,
    // a collider's fields changed, a body started or stopped being simulated, or bodies or
    // parents changed: then the next sync looks at every collider.
    std::vector<ColliderSlot*> movers;  // as of the last sync that looked at every collider
    bool everyCollider = true;
    uint64_t syncedBodies = UINT64_MAX;
    uint64_t syncedHierarchy = UINT64_MAX;
    void lookAtEveryCollider() { everyCollider = true; }
    // The walking character whose standing move is remembered, and the box that move's
    // queries reach into: a solid placed, added or taken away within it makes it forget.
    CharacterController* standing = nullptr;
    Vec3 standingLo, standingHi;
    void watchStanding(CharacterController& cc, Vec3 lo, Vec3 hi);
    void solidChanged(const ColliderSlot& s);
    const TypeInfo* rigidbodyType = nullptr;
    const TypeInfo* characterType = nullptr;
    const TypeInfo* colliderType = nullptr;

    // ---- placement (physics_sync.cpp) ----
    void sync();
    void syncEveryCollider();
    void syncCollider(ColliderSlot& s);
    void syncBody(BodySlot& b);
    void placeCollider(ColliderSlot& s, const WorldShape& ws);
    void rebuildCollider(ColliderSlot& s, Kind kind, const Component* body, int layer,
                         const WorldShape& ws);
    void addToWorld(ColliderSlot& s);
    void removeFromWorld(ColliderSlot& s);
    void leaveCompound(ColliderSlot& s);
    void rebuildCompound(BodySlot& b);
    void addBodyToWorld(BodySlot& b);
    void placeBody(BodySlot& b, const WorldPose& pose);  // keeps its velocity
    void enterWorld(BodySlot& b);  // a dynamic body, placed where its object is
    void removeBodyFromWorld(BodySlot& b);
    void writeBackBodies();
    // The nearest active Rigidbody or CharacterController on the object or an ancestor.
    const Component* findBody(const GameObject& o, Rigidbody** rb) const;
    void refilterAll();

    // ---- queries (physics_queries.cpp) ----
    // The first solid a convex shape meets moving from `from` to `to`, ignoring one body's
    // colliders and surfaces it moves away from.
    SweepHit sweep(const btConvexShape& shape, Vec3 from, Vec3 to, Quat rotation,
                   const Component* ignoreBody) const;
    // Solids that `probe` (not in the world) overlaps, ignoring one body's colliders.
    std::vector<Penetration> penetrations(const btCollisionObject& probe,
                                          const Component* ignoreBody) const;

    // ---- triggers (physics_triggers.cpp) ----
    // The pairs overlapping now, sorted, into `out`.
    void overlappingPairs(std::vector<FoundPair>& out) const;
    void forgetPairsOf(uint64_t serial);
};

// Bullet conversions (physics_convert.cpp).
btVector3 toBt(Vec3 v);
Vec3 fromBt(const btVector3& v);
btQuaternion toBt(Quat q);
Quat fromBt(const btQuaternion& q);
btTransform toBt(Vec3 position, Quat rotation);
std::unique_ptr<btCollisionShape> makeShape(const WorldShape& ws);
bool sameDimensions(const WorldShape& a, const WorldShape& b);
bool samePose(const WorldShape& a, const WorldShape& b);

PhysicsWorld* physicsOf(const Component& c);

// The Entry of a Bullet object or a broad-phase proxy's object (null for what is not ours).
const Entry* entryOf(const btCollisionObject* object);
const Entry* entryOf(const btBroadphaseProxy* proxy);

}  // namespace physics_detail
}  // namespace engine
