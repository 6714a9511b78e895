/*
 * Lets game code steer one agent of a Detour crowd and ask about its progress. The component keeps
 * the wanted destination, while its slot holds the index of the crowd agent that does the walking.
 * Enabling and disabling add it to and remove it from NavWorld. Queries go through crowdAgent and
 * fall back to zero or false when there is no such agent.
 */
#include "engine/nav/nav_agent.h"

#include <DetourCrowd.h>

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/nav/nav_internal.h"

namespace engine {

using namespace nav_detail;

namespace {

NavWorld* navOf(const Component& c) {
    // Null when the world has no NavWorld installed, so callers check it.
    return c.world().get<NavWorld>();
}

const dtCrowdAgent* crowdAgent(const NavMeshAgent& a, const AgentSlot* s) {
    NavWorld* nav = navOf(a);
    // A slot can exist without a crowd agent, which a negative index marks. Folding every such
    // case into null leaves callers one check.
    if (!s || s->crowdIndex < 0 || !nav || !nav->impl().crowd) return nullptr;
    return nav->impl().crowd->getAgent(s->crowdIndex);
}

}  // namespace

bool NavMeshAgent::SetDestination(Vec3 target) {
    // The comparison is exact, so the slightest change of target makes a new request. An unchanged
    // target is also requested again while targetRequested is not set.
    if (hasDestination_ && target == destination_ && slot_ && slot_->targetRequested) return true;
    // Stored before the checks below, so destination() reports the target even when this returns
    // false.
    destination_ = target;
    hasDestination_ = true;
    NavWorld* nav = navOf(*this);
    if (!nav || !slot_) return false;
    return nav->requestTarget(*slot_, target);
}

void NavMeshAgent::ResetPath() {
    hasDestination_ = false;
    NavWorld* nav = navOf(*this);
    if (nav && slot_ && slot_->crowdIndex >= 0 && nav->impl().crowd)
        nav->impl().crowd->resetMoveTarget(slot_->crowdIndex);
    // Cleared even without a crowd agent, so the slot never claims a request after a reset.
    if (slot_) slot_->targetRequested = false;
}

bool NavMeshAgent::Warp(Vec3 p) {
    // The object moves first, because placeAgain is given only the slot. It has moved even when
    // this returns false.
    transform().setPosition(p);
    NavWorld* nav = navOf(*this);
    if (!nav || !slot_) return false;
    return nav->placeAgain(*slot_);
}

Vec3 NavMeshAgent::position() const {
    return transform().position();
}

Vec3 NavMeshAgent::velocity() const {
    const dtCrowdAgent* ag = crowdAgent(*this, slot_);
    return ag ? toVec3(ag->vel) : Vec3{};
}

float NavMeshAgent::remainingDistance() const {
    const dtCrowdAgent* ag = crowdAgent(*this, slot_);
    if (!ag || !hasDestination_ || ag->targetState == DT_CROWDAGENT_TARGET_NONE ||
        ag->targetState == DT_CROWDAGENT_TARGET_FAILED)
        return 0;
    Vec3 at = toVec3(ag->npos);
    Vec3 goal = toVec3(ag->targetPos);
    // Until the path is valid its corners can't be relied on, so the straight line stands in,
    // which may be shorter than the real way.
    if (ag->targetState != DT_CROWDAGENT_TARGET_VALID) return distance(at, goal);
    float sum = 0;
    Vec3 prev = at;
    bool reachedEnd = false;
    for (int i = 0; i < ag->ncorners; ++i) {
        // cornerVerts is a flat array with three floats per corner.
        Vec3 c = toVec3(&ag->cornerVerts[i * 3]);
        sum += distance(prev, c);
        prev = c;
        reachedEnd = (ag->cornerFlags[i] & DT_STRAIGHTPATH_END) != 0;
    }
    // The crowd keeps only the next few corners. With legs of 3 and 4 and a goal 10 past the last
    // corner the result is 17; if that corner ends the path, it is 7. A winding remainder is
    // therefore underestimated.
    if (!reachedEnd) sum += distance(prev, goal);  // beyond the corners in view
    return sum;
}

bool NavMeshAgent::hasPath() const {
    const dtCrowdAgent* ag = crowdAgent(*this, slot_);
    return ag && hasDestination_ && ag->targetState == DT_CROWDAGENT_TARGET_VALID;
}

bool NavMeshAgent::pathPending() const {
    // Covers the states between asking for a path and having one, during which hasPath() is false.
    const dtCrowdAgent* ag = crowdAgent(*this, slot_);
    return ag && (ag->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
                  ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
                  ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH);
}

bool NavMeshAgent::isOnNavMesh() const {
    return slot_ && slot_->crowdIndex >= 0;
}

void NavMeshAgent::onEnable() {
    if (NavWorld* nav = navOf(*this)) nav->addAgent(*this);
}

void NavMeshAgent::onDisable() {
    if (NavWorld* nav = navOf(*this)) nav->removeAgent(*this);
}

void NavMeshAgent::describe(TypeBuilder<NavMeshAgent>& t) {
    // Only the settings are described; the slot and destination are run-time state and stay out.
    t.field("speed", &NavMeshAgent::speed)
        .field("acceleration", &NavMeshAgent::acceleration)
        .field("angularSpeed", &NavMeshAgent::angularSpeed)
        .field("radius", &NavMeshAgent::radius)
        .field("height", &NavMeshAgent::height)
        .field("baseOffset", &NavMeshAgent::baseOffset)
        .field("updateRotation", &NavMeshAgent::updateRotation)
        .field("avoidanceQuality", &NavMeshAgent::avoidanceQuality)
        .op("ResetPath", &NavMeshAgent::ResetPath);
}

}  // namespace engine
