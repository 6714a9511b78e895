#pragma once
// Private to engine/physics (and the benchmark that copies its world onto Bullet): Bullet's
// world with the parts of its step that our placement makes needless left out.
#include <btBulletDynamicsCommon.h>

#include <vector>

namespace engine::physics_detail {

class DynamicsWorld : public btDiscreteDynamicsWorld {
  public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    // Kinematic bodies are known from when they come in: ours are made kinematic before.
    void addRigidBody(btRigidBody* body) override;
    void addRigidBody(btRigidBody* body, int group, int mask) override;
    void removeRigidBody(btRigidBody* body) override;

  protected:
    // Bullet works out the bounds of every active object at each step. We place our colliders
    // ourselves, and each placement updates its bounds there and then, so only the bodies
    // Bullet moves itself need it; the rest (the kinematic solids and trigger volumes, most of
    // the active objects) were done again for nothing.
    void updateAabbs() override;
    // At each step Bullet looks through every object for the kinematic ones and works out
    // their velocities from where each was at the last step and where it is now (what a
    // dynamic body it meets is pushed with): an arc cosine and a matrix-to-quaternion each.
    // Most of them stand still: one that stood still at the last step too would be given the
    // very answer it holds, so it keeps it.
    void saveKinematicState(btScalar dt) override;

  private:
    void noteKinematic(btRigidBody* body);
    std::vector<btRigidBody*> kinematic_;
    btScalar savedStep_ = 0;
};

}  // namespace engine::physics_detail
