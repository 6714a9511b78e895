// Cars: standing on their wheels, the engine, speed in km/h, input, the follow camera.
#include <cmath>

#include "engine/physics/car_camera.h"
#include "engine/physics/vehicle_controller.h"
#include "physics_fixture.h"

namespace physics_test {
namespace {

using engine::Vec3;

class VehicleTest : public PhysicsTest {
  public:
    VehicleTest() {
        box("Road", {0, -0.5f, 0}, {400, 1, 400});
        car = object("Carade", {0, 0.5f, 0});
        body(car, false, 1000)->centerOfMass = {0, -0.2f, 0};
        auto* chassis = car->addComponent<engine::BoxCollider>();
        chassis->setSize({1.8f, 0.6f, 4.0f});
        chassis->setCenter({0, 0.6f, 0});
        vc = car->addComponent<engine::VehicleController>();
    }
    Vec3 at() const { return car->transform().position(); }
    float heading() const {
        Vec3 f = car->transform().forward();
        return std::atan2(f.x, f.z) * engine::kRadToDeg;
    }

    engine::GameObject* car;
    engine::VehicleController* vc;
};

TEST_F(VehicleTest, StandsOnItsWheelsAndStaysParked) {
    step(100);
    EXPECT_EQ(vc->WheelsOnGround(), 4);
    EXPECT_LT(vc->CurrentSpeed(), 0.5f);
    EXPECT_GT(at().y + 0.3f, 0.1f);  // the chassis box (its bottom 0.3 up) clear of the road
    EXPECT_NEAR(at().x, 0.0f, 0.01f);
    EXPECT_NEAR(at().z, 0.0f, 0.01f);
}

TEST_F(VehicleTest, EngineOffDoesNotDrive) {
    step(50);
    vc->keyboard = true;
    input->setAxis("Throttle", 1);
    input->setKey(engine::Key::W, true);
    step(100);
    EXPECT_FALSE(vc->IsEngineRunning());
    EXPECT_LT(vc->CurrentSpeed(), 1.0f);
    EXPECT_NEAR(at().z, 0.0f, 0.05f);
}

TEST_F(VehicleTest, DrivesWithTheEngineRunningAndStopsWhenItIsToggledOff) {
    step(50);
    vc->StartEngine();
    input->setAxis("Throttle", 1);
    step(150);  // 3 s
    EXPECT_GT(vc->ForwardSpeed(), 20.0f);
    EXPECT_NEAR(vc->CurrentSpeed(), vc->ForwardSpeed(), 0.5f);
    // km/h: 3.6 times the chassis' travel in units (metres) per second.
    Vec3 before = at();
    // One step is 0.02 s, so the position must be read just before it: 0.2 units travelled would
    // be 10 per second, or 36 km/h.
    step();
    EXPECT_NEAR(vc->CurrentSpeed(), distance(at(), before) / 0.02f * 3.6f, 0.01f);
    EXPECT_GT(at().z, 10.0f);

    vc->ToggleEngine();
    EXPECT_FALSE(vc->IsEngineRunning());
    // The throttle axis is still at 1 here, so the car must stop because the engine is off, not
    // because the input was let go.
    step(200);
    EXPECT_LT(vc->CurrentSpeed(), 1.0f);
    vc->ToggleEngine();
    EXPECT_TRUE(vc->IsEngineRunning());
}

TEST_F(VehicleTest, DisabledControllerIgnoresInputEvenWithTheEngineRunning) {
    step(50);
    vc->StartEngine();
    vc->setEnabled(false);
    input->setAxis("Throttle", 1);
    step(100);
    EXPECT_LT(vc->CurrentSpeed(), 1.0f);
    EXPECT_EQ(vc->WheelsOnGround(), 4);  // still standing on its wheels
}

TEST_F(VehicleTest, KeyboardSteersAndReverses) {
    step(50);
    vc->StartEngine();
    vc->keyboard = true;
    input->setKey(engine::Key::W, true);
    input->setKey(engine::Key::D, true);
    step(150);
    EXPECT_GT(heading(), 30.0f);  // turned right (towards +x)
    input->setKey(engine::Key::W, false);
    input->setKey(engine::Key::D, false);
    input->setKey(engine::Key::S, true);
    step(400);  // brakes first, then backs up
    EXPECT_LT(vc->ForwardSpeed(), -5.0f);
}

// A parked car at rest sleeps, and wakes as if it had stayed awake: the same car beside a
// walker standing within reach (which keeps it awake, touching nothing) is the reference.
// Awake, a parked car's rotation trembles in its last bits, so "the same" is to a tenth of a
// millimetre.
class ParkedCar : public VehicleTest {
  public:
    ParkedCar() {
        engine::GameObject* walker = awake.object("Walker", {0, 1, -3.6f});
        awake.body(walker, true);
        walker->addComponent<engine::BoxCollider>()->setSize({0.5f, 1.8f, 0.5f});
    }
    void both(int steps) {
        step(steps);
        awake.step(steps);
    }
    bool asleep(VehicleTest& t) { return t.car->getComponent<engine::Rigidbody>()->isSleeping(); }
    void expectSameCar(const std::string& when) {
        EXPECT_NEAR(distance(at(), awake.at()), 0.0f, 1e-4f) << when;
        EXPECT_NEAR(heading(), awake.heading(), 1e-3f) << when;
        EXPECT_NEAR(vc->ForwardSpeed(), awake.vc->ForwardSpeed(), 1e-3f) << when;
    }
    VehicleTest awake;
};

TEST_F(ParkedCar, SleepsAtRestAndDrivesOffAsOneThatStayedAwake) {
    both(150);
    EXPECT_TRUE(asleep(*this));
    EXPECT_FALSE(asleep(awake));
    expectSameCar("parked");
    EXPECT_EQ(vc->WheelsOnGround(), 4);
    vc->StartEngine();
    awake.vc->StartEngine();
    input->setAxis("Throttle", 1);
    awake.input->setAxis("Throttle", 1);
    both(100);
    EXPECT_FALSE(asleep(*this));
    EXPECT_GT(vc->ForwardSpeed(), 10.0f);
    expectSameCar("driven off");
}

// Something that moves, coming from afar, wakes it before it arrives: a box walking into its
// side (Bullet would wake it at the touch, a step late), and a plate sliding under its wheels
// (nothing touches the body, so Bullet never would).
TEST_F(ParkedCar, WakesForWhatComesNearAndMeetsItAsOneThatStayedAwake) {
    struct Mover {
        const char* name;
        Vec3 size, from, stepBy;
        int arrivesAt;  // steps until it reaches the car
        float rise;     // how far it lifts the car, when it does
    };
    const Mover movers[] = {
        {"box into its side", {1, 1, 1}, {-8, 0.8f, 0}, {0.04f, 0, 0}, 185, 0},
        {"plate under its wheels", {3, 0.1f, 1.2f}, {0, 0.05f, -10}, {0, 0, 0.03f}, 230, 0.05f},
    };
    for (const Mover& m : movers) {
        ParkedCar t;
        t.both(150);
        ASSERT_TRUE(t.asleep(t)) << m.name;
        float restY = t.at().y;
        engine::GameObject* mover[2];
        VehicleTest* worlds[2] = {&t, &t.awake};
        for (int w = 0; w < 2; ++w) {
            mover[w] = worlds[w]->object("Mover", m.from);
            worlds[w]->body(mover[w], true);
            mover[w]->addComponent<engine::BoxCollider>()->setSize(m.size);
        }
        bool wokeBefore = false;
        for (int i = 0; i < m.arrivesAt + 60; ++i) {
            for (auto* o : mover)
                o->transform().setPosition(m.from + m.stepBy * static_cast<float>(i));
            t.both(1);
            if (i == m.arrivesAt - 10) wokeBefore = !t.asleep(t);
        }
        EXPECT_TRUE(wokeBefore) << m.name;
        if (m.rise > 0) {
            EXPECT_GT(t.at().y - restY, m.rise / 2) << m.name;
        }
        t.expectSameCar(m.name);
    }
}

TEST_F(VehicleTest, CarCameraFollowsTheCarBeingDriven) {
    engine::GameObject* cam = object("CarCamera", {50, 50, 50});
    auto* follow = cam->addComponent<engine::CarCamera>();
    step(50);
    Vec3 c = cam->transform().position();
    EXPECT_NEAR(c.z, at().z - follow->distance, 0.01f);  // behind (the car faces +z)
    EXPECT_NEAR(c.y, at().y + follow->height, 0.01f);
    Vec3 look = cam->transform().forward();
    EXPECT_GT(look.z, 0.9f);
    // The engine was never started in this test, so an enabled controller is enough for the camera
    // to follow.
    vc->setEnabled(false);  // nobody drives: the camera stays where it is
    step(5);
    EXPECT_EQ(cam->transform().position(), c);
}

}  // namespace
}  // namespace physics_test
