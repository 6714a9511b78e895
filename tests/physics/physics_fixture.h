/*
 * Builds a new world for each test, installs input and physics in it, and fills it through small
 * helpers that return the piece they made, so a test can go on adjusting it. Tests change objects
 * or input, call step() to let the world react, then query physics or read the reports. Those
 * reports come from listener components that append to one list owned by the fixture.
 */
#pragma once
// A world with physics and input, and helpers to put simple things in it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "tests/support/test_world.h"

namespace physics_test {

// Writes every trigger report it hears to a shared log: "<self> <event> <other>".
class TriggerLog : public engine::Component {
  public:
    std::vector<std::string>* out = nullptr;
    void onTriggerEnter(engine::Collider& o) override { note("enter", o); }
    void onTriggerStay(engine::Collider& o) override { note("stay", o); }
    void onTriggerExit(engine::Collider& o) override { note("exit", o); }

  private:
    // Names the object holding the other collider, not its parent or body: a broom carried by the
    // player gives "Garbage enter Broom".
    void note(const char* what, engine::Collider& o) {
        if (out) out->push_back(gameObject().name() + " " + what + " " + o.gameObject().name());
    }
};

class PhysicsTest : public ::testing::Test {
  public:
    PhysicsTest()
        : tw(CAFE_SOURCE_DIR "/tests/physics/fixtures", "",
             [](engine::Registry& r) { engine::registerType<TriggerLog>(r, "TriggerLog"); }) {
        input = &world->install<engine::Input>();
        physics = &world->install<engine::PhysicsWorld>(*world);
    }
    // GoogleTest leaves this pure virtual, so without a body here the fixture could only be
    // created through TEST_F.
    void TestBody() override {}  // so that a test can make one of its own

    // One frame of exactly one physics step.
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            world->step(0.02);
    }

    // The position is in world space even under a parent: a lid at y 3.6 on a crate at y 3 sits
    // 0.6 above it.
    engine::GameObject* object(const std::string& name, engine::Vec3 pos,
                               engine::GameObject* parent = nullptr) {
        engine::GameObject* o = world->createObject(name, parent);
        o->transform().setPosition(pos);
        return o;
    }
    // Size is the full edge length, centred on pos: 1 high at y -0.5 puts the top at y 0.
    engine::BoxCollider* box(const std::string& name, engine::Vec3 pos, engine::Vec3 size,
                             bool trigger = false, engine::GameObject* parent = nullptr) {
        auto* c = object(name, pos, parent)->addComponent<engine::BoxCollider>();
        c->setSize(size);
        c->setTrigger(trigger);
        return c;
    }
    engine::SphereCollider* sphere(const std::string& name, engine::Vec3 pos, float radius,
                                   bool trigger = false) {
        auto* c = object(name, pos)->addComponent<engine::SphereCollider>();
        c->setRadius(radius);
        c->setTrigger(trigger);
        return c;
    }
    engine::Rigidbody* body(engine::GameObject* o, bool kinematic, float mass = 1) {
        auto* rb = o->addComponent<engine::Rigidbody>();
        rb->isKinematic = kinematic;
        rb->mass = mass;
        return rb;
    }
    // Every listener shares one list, so entries from several volumes appear in the order they
    // were reported.
    TriggerLog* listen(engine::GameObject* o) {
        auto* l = o->addComponent<TriggerLog>();
        l->out = &reports;
        return l;
    }

    // Must stay above registry and world, which are initialised from it in declaration order.
    testing_support::TestWorld tw;
    engine::Registry& registry = *tw.registry;
    engine::World* world = tw.world.get();
    engine::Input* input = nullptr;
    engine::PhysicsWorld* physics = nullptr;
    std::vector<std::string> reports;
};

}  // namespace physics_test
