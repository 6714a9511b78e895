/*
 * Builds a test world with physics and navigation installed, and offers helpers that fill it with
 * boxes, floors and agents. A test places its objects, calls nav->rebuild() to make the mesh from
 * them, then steps time with frames(). No helper rebuilds the mesh itself, so a test that changes
 * the obstacles must do so again.
 */
#pragma once
// A world with physics and navigation, and a ground to walk on.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_surface.h"
#include "engine/nav/nav_world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "tests/support/test_world.h"

namespace nav_test {

class NavTest : public ::testing::Test {
  public:
    NavTest() : tw(CAFE_SOURCE_DIR "/tests/nav/fixtures") {
        physics = &world->install<engine::PhysicsWorld>(*world);
        nav = &world->install<engine::NavWorld>(*world);
    }
    // Pure virtual in the base class; defined here so that a NavTest can also be created as a
    // plain object outside TEST_F.
    void TestBody() override {}

    engine::BoxCollider* box(const std::string& name, engine::Vec3 pos, engine::Vec3 size,
                             engine::GameObject* parent = nullptr) {
        engine::GameObject* o = world->createObject(name, parent);
        o->transform().setPosition(pos);
        auto* c = o->addComponent<engine::BoxCollider>();
        c->setSize(size);
        return c;
    }
    // A walkable floor of `size` x `size` whose top is at y = 0.
    engine::GameObject* ground(float size, engine::Vec3 at = {}) {
        // One unit thick and centred half a unit down, so it fills y -1 to 0; `at` shifts the top
        // by its own y.
        auto* g = box("Ground", at + engine::Vec3{0, -0.5f, 0}, {size, 1, size});
        g->gameObject().addComponent<engine::NavMeshSurface>();
        return &g->gameObject();
    }
    engine::NavMeshAgent* agent(const std::string& name, engine::Vec3 pos) {
        engine::GameObject* o = world->createObject(name);
        o->transform().setPosition(pos);
        return o->addComponent<engine::NavMeshAgent>();
    }
    void frames(int n) { tw.frames(n); }

    // Must stay ahead of `registry` and `world`: members are initialised in declaration order, and
    // both are taken from it.
    testing_support::TestWorld tw;
    engine::Registry& registry = *tw.registry;
    engine::World* world = tw.world.get();
    engine::PhysicsWorld* physics = nullptr;
    engine::NavWorld* nav = nullptr;
};

}  // namespace nav_test
