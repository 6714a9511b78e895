#include "game/cafe/customer_wandering.h"

#include "engine/anim/animator.h"
#include "engine/core/world.h"
#include "engine/nav/nav_agent.h"
#include "game/gameplay/game_play_handler.h"

namespace game {

void CustomerWandering::start() {
    animator = gameObject().getComponent<engine::Animator>();
    agent = gameObject().getComponent<engine::NavMeshAgent>();
    if (!agent)
        world().log().warning("Customer '" + gameObject().name() +
                              "' has no navigation agent: it stands still");
    // The index can be authored, so it is checked before use. One out of range merely means no
    // target yet; MoveOnWayPoints sets it back to 0.
    if (currentState == EnemyStates::Patrolling && agent && currentWaypoint >= 0 &&
        static_cast<size_t>(currentWaypoint) < waypoints.size() && waypoints[currentWaypoint])
        agent->SetDestination(waypoints[currentWaypoint]->transform().position());
}

void CustomerWandering::update(float dt) {
    if (!chk) return;
    GamePlayHandler* director = GamePlayHandler::instance.get();
    bool open = director && director->CafeIsOpen;
    currentState = open ? EnemyStates::MovingToDestination : EnemyStates::Patrolling;
    MoveOnWayPoints(currentState == EnemyStates::Patrolling ? waypoints : Inwaypoints);
    keepGoing(dt);
}

void CustomerWandering::keepGoing(float frame) {
    // A tenth of a second is fine enough to tell who is held up, and every frame for every
    // customer would cost the busy café's frames.
    sinceLook_ += frame;
    if (sinceLook_ < kLookEvery) return;
    const float dt = sinceLook_;
    sinceLook_ = 0;
    engine::NavMeshAgent* a = agent.get();
    if (!a) return;
    // Progress is the walk left getting shorter by a stride's fraction; a new point (or the
    // other loop's) starts over.
    constexpr float kProgress = 0.05f;
    float left = a->hasPath() ? a->remainingDistance() : -1;
    bool other = a->destination() != headingTo_;
    headingTo_ = a->destination();
    if (other || left < 0) best_ = -1;
    bool nearer = left >= 0 && (best_ < 0 || left < best_ - kProgress);
    if (nearer) {
        best_ = left;
        heldFor_ = 0;
    } else if (left >= 0) {
        heldFor_ += dt;
    }
    if (goingFor_ >= 0) {
        goingFor_ -= dt;
        if (goingFor_ < 0 || left < 0) {
            a->avoidanceQuality = avoidance_;
            goingFor_ = -1;
            heldFor_ = 0;
        }
    } else if (heldFor_ > kHeldUp && a->avoidanceQuality > 0 && !giverNearby()) {
        avoidance_ = a->avoidanceQuality;
        a->avoidanceQuality = 0;
        goingFor_ = kGoOwnWay;
    }
}

bool CustomerWandering::giverNearby() const {
    // Two customers face to face both walking their own way would only push at each other:
    // while one near takes its way, this one keeps stepping round.
    engine::Vec3 here = transform().position();
    for (const CustomerWandering* o : world().findComponents<CustomerWandering>())
        if (o != this && o->goingFor_ >= 0 &&
            engine::distance(here, o->transform().position()) < kGiversApart)
            return true;
    return false;
}

void CustomerWandering::MoveOnWayPoints(const std::vector<engine::Ref<engine::GameObject>>& route) {
    if (animator) animator->Play("walk");
    // Has to come before the index is used, since even index 0 is out of bounds in an empty route.
    if (route.empty()) return;
    // After a switch from six points to three, index 5 restarts at 0, while index 2 is kept.
    if (currentWaypoint < 0 || static_cast<size_t>(currentWaypoint) >= route.size())
        currentWaypoint = 0;
    engine::GameObject* point = route[static_cast<size_t>(currentWaypoint)].get();
    engine::Vec3 here = transform().position();
    // A missing point counts as reached, so one authoring slip doesn't stop the customer.
    if (!point || engine::distance(here, point->transform().position()) <= kWaypointReach) {
        // Moves on by at most one point a call and wraps at the end: with four points, 3 becomes
        // 0. Two missing points in a row therefore take two calls to pass.
        ++currentWaypoint;
        if (static_cast<size_t>(currentWaypoint) == route.size()) currentWaypoint = 0;
        point = route[static_cast<size_t>(currentWaypoint)].get();
    }
    // The point just moved on to may be missing as well; the agent then gets no new target in this
    // call.
    if (agent && point) agent->SetDestination(point->transform().position());
}

void CustomerWandering::describe(engine::TypeBuilder<CustomerWandering>& t) {
    using C = CustomerWandering;
    t.field("agent", &C::agent)
        .field("waypoints", &C::waypoints)
        .field("Inwaypoints", &C::Inwaypoints)
        .field("animator", &C::animator)
        .field("currentWaypoint", &C::currentWaypoint)
        .field("chk", &C::chk)
        .field("currentState", &C::currentState);
}

}  // namespace game
