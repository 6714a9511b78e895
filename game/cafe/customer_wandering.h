#pragma once
// A customer's walker. Every customer walks a closed loop of points: `waypoints` outdoors
// while the café is closed, `Inwaypoints` into and through the café while it is open. The
// state is chosen again every frame from the director's CafeIsOpen; one index serves both
// loops and is kept when the café opens or closes. The navigation agent is given its target
// every frame.
//
// When the loop switched to is shorter than the index, the customer starts that loop over
// from its first point. An empty loop leaves the customer standing.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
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
};

// A customer this close to its point (scene units, inclusive) has arrived.
inline constexpr float kWaypointReach = 0.6f;

}  // namespace game
