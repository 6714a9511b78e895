/*
 * Keeps its own list of kinematic bodies, filled and emptied as bodies enter and leave, so that
 * the velocity pass need not search every object. The bounds pass skips these bodies. Between
 * velocity passes, a listed body's third user index carries whether it stood still.
 */
#include "engine/physics/dynamics_world.h"

#include <algorithm>

namespace engine::physics_detail {

namespace {
// Bullet's objects start with -1 in this spare slot: not known to have stood still.
constexpr int kMoved = -1, kStill = 1;
}  // namespace

void DynamicsWorld::noteKinematic(btRigidBody* body) {
    if (body->isKinematicObject() && body->getCollisionShape()) {
        body->setUserIndex3(kMoved);
        kinematic_.push_back(body);
    }
}

void DynamicsWorld::addRigidBody(btRigidBody* body) {
    btDiscreteDynamicsWorld::addRigidBody(body);
    noteKinematic(body);
}

void DynamicsWorld::addRigidBody(btRigidBody* body, int group, int mask) {
    btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
    noteKinematic(body);
}

void DynamicsWorld::removeRigidBody(btRigidBody* body) {
    auto it = std::find(kinematic_.begin(), kinematic_.end(), body);
    // The list has no order to keep, so the last entry fills the gap.
    if (it != kinematic_.end()) {
        *it = kinematic_.back();
        kinematic_.pop_back();
    }
    btDiscreteDynamicsWorld::removeRigidBody(body);
}

void DynamicsWorld::updateAabbs() {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* b = m_nonStaticRigidBodies[i];
        if (!b->isStaticOrKinematicObject() && b->isActive()) updateSingleAabb(b);
    }
}

void DynamicsWorld::saveKinematicState(btScalar dt) {
    // A new step length has every listed body worked out once more, even one marked still.
    if (dt != savedStep_) {
        savedStep_ = dt;
        for (btRigidBody* b : kinematic_)
            b->setUserIndex3(kMoved);
    }
    for (btRigidBody* b : kinematic_) {
        if (!b->isKinematicObject() || b->getActivationState() == ISLAND_SLEEPING) continue;
        bool still = b->getWorldTransform() == b->getInterpolationWorldTransform();
        // A body that moved, then stops, still gets one Bullet pass, which brings its velocity to
        // zero; only the following still step is skipped.
        if (still && b->getUserIndex3() == kStill) continue;
        b->saveKinematicState(dt);
        b->setUserIndex3(still ? kStill : kMoved);
    }
}

}  // namespace engine::physics_detail
