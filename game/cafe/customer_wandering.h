#pragma once
// A customer's walker. Every customer walks a closed loop of points: `waypoints` outdoors
// while the café is closed, `Inwaypoints` into and through the café while it is open. The
// state is chosen again every frame from the director's CafeIsOpen; one index serves both
// loops and is kept when the café opens or closes. The navigation agent is given its target
// every frame.
//
// When the loop switched to is shorter than the index, the customer starts that loop over
// from its first point. An empty loop leaves the customer standing.
//
// A customer held up by others (no nearer its point for a moment) stops stepping round them
// and walks its own way for a short while, so the others give way: two customers each
// waiting for the other to step aside would otherwise stand face to face for seconds. Only
// one of a knot takes its way at a time; the others step round it.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/type_builder.h"

namespace engine {
class NavMeshAgent;
class Animator;
}  // namespace engine

namespace game {

enum class EnemyStates : int32_t { Patrolling = 0, MovingToDestination = 1 };

class CustomerWandering : public engine::Component {
  public:
    engine::Ref<engine::NavMeshAgent> agent;                   // taken from the customer at start
    std::vector<engine::Ref<engine::GameObject>> waypoints;    // outdoor loop
    std::vector<engine::Ref<engine::GameObject>> Inwaypoints;  // the loop through the café
    engine::Ref<engine::Animator> animator;                    // taken from the customer at start
    int32_t currentWaypoint = 0;
    bool chk = true;  // false: this customer stands still (authored per customer)
    EnemyStates currentState = EnemyStates::Patrolling;

    void start() override;
    void update(float dt) override;

    // One step along `route`: walk, move on when within reach of the point, head for it.
    void MoveOnWayPoints(const std::vector<engine::Ref<engine::GameObject>>& route);

    static void describe(engine::TypeBuilder<CustomerWandering>& t);

  private:
    // Whether the walk to the point got shorter; gives way when it has not for a while.
    void keepGoing(float frame);
    bool giverNearby() const;  // another customer close by walks its own way now

    float best_ = -1;         // shortest walk left to the point so far (-1: none yet)
    float heldFor_ = 0;       // game seconds without getting nearer
    float goingFor_ = -1;     // seconds of walking its own way left (-1: stepping round others)
    int avoidance_ = -1;      // the agent's own avoidance quality, while it is set aside
    engine::Vec3 headingTo_;  // the point best_ is about
    float sinceLook_ = 0;     // game seconds since it last looked whether it got nearer
};

// How often (game seconds) a customer looks whether it got nearer its point.
inline constexpr float kLookEvery = 0.1f;
// A customer this close to its point (scene units, inclusive) has arrived.
inline constexpr float kWaypointReach = 0.6f;
// Held up this long (game seconds), a customer walks its own way for kGoOwnWay seconds.
inline constexpr float kHeldUp = 0.75f;
inline constexpr float kGoOwnWay = 1.0f;
// Closer than this (scene units) to one walking its own way, a customer keeps stepping round.
inline constexpr float kGiversApart = 2.0f;

}  // namespace game
