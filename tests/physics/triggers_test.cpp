// Trigger enter / stay / exit, as one table of scripted cases. Every case starts with the
// trigger volume "Zone" (a 2x2x2 box at the origin) and a moving ball "Ball" (kinematic
// body, radius 0.5) far away; the script moves things and steps, and the reports of every
// step are compared, step by step.
#include <functional>

#include "physics_fixture.h"

namespace physics_test {
namespace {

using engine::Vec3;

struct Scene {
    engine::BoxCollider* zone;
    engine::SphereCollider* ball;
};

struct TriggerCase {
    const char* name;
    std::function<void(PhysicsTest&, Scene&, std::function<void()> step)> script;
    std::vector<std::string> expected;  // one entry per step: its reports joined by ", "
};

void PrintTo(const TriggerCase& c, std::ostream* os) {
    *os << c.name;
}

class TriggerTable : public PhysicsTest, public ::testing::WithParamInterface<TriggerCase> {};

const Vec3 kFar{20, 0, 0};
const Vec3 kInside{0.5f, 0, 0};

void place(engine::Collider* c, Vec3 p) {
    c->transform().setPosition(p);
}

const TriggerCase kCases[] = {
    {"EnterWhenTheBallArrives",
     [](auto&, Scene& s, auto step) {
         step();
         place(s.ball, kInside);
         step();
     },
     {"", "Zone enter Ball, Ball enter Zone"}},
    {"StayAtEveryFollowingStep",
     [](auto&, Scene& s, auto step) {
         place(s.ball, kInside);
         step();
         step();
         step();
     },
     {"Zone enter Ball, Ball enter Zone", "Zone stay Ball, Ball stay Zone",
      "Zone stay Ball, Ball stay Zone"}},
    {"ExitWhenItLeaves",
     [](auto&, Scene& s, auto step) {
         place(s.ball, kInside);
         step();
         place(s.ball, kFar);
         step();
         step();
     },
     {"Zone enter Ball, Ball enter Zone", "Zone exit Ball, Ball exit Zone", ""}},
    {"DeactivatingEndsContactSilentlyAndComingBackIsANewEnter",
     [](auto&, Scene& s, auto step) {
         place(s.ball, kInside);
         step();
         s.ball->gameObject().setActive(false);
         step();
         step();
         s.ball->gameObject().setActive(true);
         step();
     },
     {"Zone enter Ball, Ball enter Zone", "", "", "Zone enter Ball, Ball enter Zone"}},
    {"DeactivatedVolumeReportsNothingMore",
     [](auto&, Scene& s, auto step) {
         place(s.ball, kInside);
         step();
         s.zone->gameObject().setActive(false);
         step();
         place(s.ball, kFar);
         step();
     },
     {"Zone enter Ball, Ball enter Zone", "", ""}},
    {"DisablingTheColliderEndsContactSilently",
     [](auto&, Scene& s, auto step) {
         place(s.ball, kInside);
         step();
         s.ball->setEnabled(false);
         step();
         s.ball->setEnabled(true);
         step();
     },
     {"Zone enter Ball, Ball enter Zone", "", "Zone enter Ball, Ball enter Zone"}},
    {"TwoTriggersAtOnce",
     [](PhysicsTest& t, Scene& s, auto step) {
         auto* other = t.box("Zone2", {1.5f, 0, 0}, {2, 2, 2}, true);
         t.listen(&other->gameObject());
         place(s.ball, {1.0f, 0, 0});  // in both
         step();
         place(s.ball, {2.0f, 0, 0});  // in the second only
         step();
     },
     {"Zone enter Ball, Ball enter Zone, Zone2 enter Ball, Ball enter Zone2",
      "Zone2 stay Ball, Ball stay Zone2, Zone exit Ball, Ball exit Zone"}},
    {"ExactShapesNotBoundingBoxes",
     [](auto&, Scene& s, auto step) {
         // Turned 45 degrees, the zone's bounds reach past its corner; the ball sits there.
         s.zone->transform().setEulerAngles({0, 45, 0});
         place(s.ball, {1.25f, 0, 1.25f});
         step();
         place(s.ball, {0.9f, 0, 0.9f});
         step();
     },
     {"", "Zone enter Ball, Ball enter Zone"}},
    {"AHairAwayIsOutside",
     [](auto&, Scene& s, auto step) {
         place(s.ball, {1.51f, 0, 0});  // 0.01 from the zone's face
         step();
         place(s.ball, {1.49f, 0, 0});
         step();
     },
     {"", "Zone enter Ball, Ball enter Zone"}},
    {"StillPairsKeepTheirAnswerUntilEitherSideMoves",
     [](auto&, Scene& s, auto step) {
         place(s.ball, {1.51f, 0, 0});  // bounds overlap, shapes do not
         step();
         step();
         s.zone->transform().setPosition({0.05f, 0, 0});  // the static side comes to it
         step();
         step();
         place(s.ball, {1.6f, 0, 0});  // out again, bounds still overlapping
         step();
     },
     {"", "", "Zone enter Ball, Ball enter Zone", "Zone stay Ball, Ball stay Zone",
      "Zone exit Ball, Ball exit Zone"}},
    {"TriggersMeetOnlyWhenOneOfThemMoves",
     [](PhysicsTest& t, Scene& s, auto step) {
         auto* still = t.box("Still", {0.5f, 0, 0}, {1, 1, 1}, true);  // inside the zone
         t.listen(&still->gameObject());
         step();
         s.ball->setTrigger(true);  // a moving trigger meets both
         place(s.ball, {0.5f, 0, 0});
         step();
     },
     {"", "Zone enter Ball, Ball enter Zone, Ball enter Still, Still enter Ball"}},
    {"IgnoredLayersNeverMeet",
     [](PhysicsTest& t, Scene& s, auto step) {
         s.ball->gameObject().setLayer(9);
         t.physics->ignoreLayerCollision(0, 9);
         place(s.ball, kInside);
         step();
         t.physics->ignoreLayerCollision(0, 9, false);
         step();
     },
     {"", "Zone enter Ball, Ball enter Zone"}},
    {"NothingMovesNothingReports",
     [](PhysicsTest& t, Scene&, auto step) {
         auto* wall = t.box("Wall", {0, 0, 0}, {1, 1, 1});
         t.listen(&wall->gameObject());
         step();
     },
     {""}},
    {"TeleportSeenAtTheNextStep",
     [](auto&, Scene& s, auto step) {
         step();
         place(s.ball, kInside);
         place(s.ball, kFar);  // moved back before any step: nothing happened
         step();
         place(s.ball, kInside);
         step();
     },
     {"", "", "Zone enter Ball, Ball enter Zone"}},
    {"ColliderOfACarriedObjectBelongsToTheCarrier",
     [](PhysicsTest& t, Scene& s, auto step) {
         // A broom-like child collider far out on the ball's object, no body of its own.
         auto* stick = t.box("Stick", {}, {0.2f, 0.2f, 0.2f}, false, &s.ball->gameObject());
         stick->transform().setLocalPosition({3, 0, 0});
         t.listen(&stick->gameObject());
         place(s.ball, {-3, 0, 0});  // the stick is now at the origin, the ball outside
         step();
     },
     {"Zone enter Stick, Stick enter Zone"}},
    {"HearersComeAndGo",
     [](PhysicsTest& t, Scene& s, auto step) {
         place(s.ball, kInside);
         step();
         TriggerLog* second = t.listen(&s.ball->gameObject());  // the ball hears twice
         step();
         t.world->destroy(s.ball->gameObject().getComponent<TriggerLog>());
         step();
         t.world->destroy(second);  // the ball hears nothing now; the zone still does
         step();
         t.listen(&s.ball->gameObject());
         step();
     },
     {"Zone enter Ball, Ball enter Zone", "Zone stay Ball, Ball stay Zone, Ball stay Zone",
      "Zone stay Ball, Ball stay Zone", "Zone stay Ball", "Zone stay Ball, Ball stay Zone"}},
};

TEST_P(TriggerTable, ReportsStepByStep) {
    const TriggerCase& c = GetParam();
    Scene s;
    s.zone = box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    s.ball = sphere("Ball", kFar, 0.5f);
    body(&s.ball->gameObject(), true);
    listen(&s.zone->gameObject());
    listen(&s.ball->gameObject());

    std::vector<std::string> got;
    c.script(*this, s, [&] {
        reports.clear();
        step();
        std::string line;
        for (const auto& r : reports)
            line += (line.empty() ? "" : ", ") + r;
        got.push_back(line);
    });
    EXPECT_EQ(got, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, TriggerTable, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A trigger on a moving body (a sensor on a car) reports static solids, but not its own
// body's colliders.
TEST_F(PhysicsTest, SensorOnAMovingBodySeesStaticSolidsButNotItsOwnBody) {
    engine::GameObject* car = object("Car", {0, 0, 0});
    body(car, true);
    car->addComponent<engine::BoxCollider>()->setSize({2, 1, 4});
    auto* sensor = box("Sensor", {1, 0, 0}, {1, 1, 1}, true, car);  // overlaps the car's box
    listen(&sensor->gameObject());
    step();
    EXPECT_TRUE(reports.empty());
    box("Post", {1.2f, 0, 0}, {0.3f, 1, 0.3f});
    step();
    EXPECT_EQ(reports, std::vector<std::string>{"Sensor enter Post"});
}

// A handler that switches its own volume off (a swept garbage piece) stops the step's other
// reports for that volume.
class SwitchOffOnEnter : public engine::Component {
  public:
    int enters = 0;
    void onTriggerEnter(engine::Collider&) override {
        ++enters;
        gameObject().setActive(false);
    }
};

TEST_F(PhysicsTest, VolumeSwitchedOffByItsHandlerHearsNothingMore) {
    engine::registerType<SwitchOffOnEnter>(registry, "SwitchOffOnEnter");
    auto* piece = box("Piece", {0, 0, 0}, {1, 1, 1}, true);
    auto* h = piece->gameObject().addComponent<SwitchOffOnEnter>();
    auto* a = sphere("A", {0.2f, 0, 0}, 0.3f);
    auto* b = sphere("B", {-0.2f, 0, 0}, 0.3f);
    body(&a->gameObject(), true);
    body(&b->gameObject(), true);
    step(3);
    EXPECT_EQ(h->enters, 1);
    EXPECT_EQ(physics->triggerPairCount(), 0u);
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

TEST_F(PhysicsTest, AuthoredSceneWalksIntoADoorZone) {
    ASSERT_TRUE(world->loadScene("door_zone"));
    engine::GameObject* zone = world->find("DoorZone");
    engine::GameObject* player = world->find("Player");
    auto* zoneBox = zone->getComponent<engine::BoxCollider>();
    EXPECT_TRUE(zoneBox->isTrigger());
    EXPECT_EQ(zoneBox->center(), (engine::Vec3{0, 0, 0.5f}));
    auto* cc = player->getComponent<engine::CharacterController>();
    EXPECT_FLOAT_EQ(cc->radius, 0.4f);
    EXPECT_FLOAT_EQ(cc->stepOffset, 0.25f);
    auto* pillar = world->find("Pillar");
    EXPECT_FLOAT_EQ(pillar->getComponent<engine::CapsuleCollider>()->height(), 2.5f);
    EXPECT_FALSE(pillar->getComponent<engine::SphereCollider>()->isInPhysicsWorld());
    EXPECT_TRUE(world->find("Cart")->getComponent<engine::Rigidbody>()->isKinematic);
    EXPECT_EQ(physics->colliderCount(), 5u);

    listen(zone);
    input->setAxis("Vertical", 1);
    for (int i = 0; i < 120 && reports.empty(); ++i)
        world->step(1.0 / 60);
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.front(), "DoorZone enter Player");
    EXPECT_NEAR(player->transform().position().z, 4.0f - 0.4f, 0.1f);
}

}  // namespace
}  // namespace physics_test
