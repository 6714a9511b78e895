// What the player looks at: the name under the crosshair, and the interact button's
// dispatch on the looked-at thing's name, in its order and by level.
#include <functional>

#include "engine/physics/vehicle_controller.h"
#include "game/gameplay/interact.h"
#include "gameplay_fixture.h"

namespace gameplay_test {
namespace {

using engine::Vec3;

// Eye height above the origin. Test things are placed relative to this point, mostly along +z.
const Vec3 kEye{0, 1.6f, 0};

// Puts things in front of the main camera, aims it, and reads back what the UI shows. Aiming alone
// changes nothing on screen; the name, button and crosshair are checked after a frame has run.
class Interaction : public GameplayTest {
  protected:
    // A small thing straight ahead of the eye, `distance` to its near face.
    engine::GameObject* ahead(const std::string& name, float distance, bool displayed = true) {
        // The box is 0.2 deep, so its centre lies 0.1 beyond the near face: for a distance of 2
        // the centre is at z = 2.1.
        engine::GameObject* o = thing(name, kEye + Vec3{0, 0, distance + 0.1f}, {0.2f, 0.2f, 0.2f});
        // Without this layer the thing is still solid but gets no name under the crosshair.
        if (displayed) o->setLayer(world->project().layer("ThingToDisplay"));
        return o;
    }
    void lookAhead() { look(kEye, kEye + Vec3{0, 0, 1}); }
    void lookAt(engine::GameObject* o) { look(kEye, o->transform().position()); }
    // Runs the button's handler directly, with no frame in between, so its immediate effects can
    // be checked on the next line.
    void press() { named("Interaction").getComponent<game::Interact>()->Interaction(); }
    std::string shownName() { return ui().ThingsNameText->text; }
    bool buttonShown() { return ui().InteractButton->graphic()->enabled(); }
    engine::Color crossHair() { return ui().CrossHair->color; }
};

TEST_F(Interaction, TheNameStaysLitFromAUsableThingToTheNextNamedOne) {
    play_and_skip(1);
    engine::GameObject* machine = ahead("Vending Machine", 2);
    machine->setTag("Interactable");
    // Off to the side at x = 2, so it does not stand in line with the machine. It has the display
    // layer but not the "Interactable" tag, which is the difference this test is about.
    engine::GameObject* poster = thing("Poster", kEye + Vec3{2, 0, 0}, {0.2f, 0.2f, 0.2f});
    poster->setLayer(world->project().layer("ThingToDisplay"));

    lookAt(machine);
    frames(1);
    EXPECT_EQ(shownName(), "Vending Machine");
    EXPECT_TRUE(buttonShown());
    EXPECT_EQ(crossHair(), engine::Color::red());

    lookAt(poster);
    frames(1);
    EXPECT_EQ(shownName(), "Poster");
    EXPECT_TRUE(buttonShown());  // kept from the usable thing
    EXPECT_EQ(crossHair(), engine::Color::red());

    // Looking at nothing is what finally clears the name, the button and the red crosshair.
    look(kEye, kEye + Vec3{0, 0, -1});  // nothing there
    frames(1);
    EXPECT_EQ(shownName(), "");
    EXPECT_FALSE(buttonShown());
    EXPECT_EQ(crossHair(), engine::Color::white());
}

TEST_F(Interaction, ThingsOnOtherLayersAndOutOfReachAreNotNamed) {
    play_and_skip(1);
    engine::GameObject* wall = ahead("Wall", 1, false);
    lookAhead();
    frames(1);
    EXPECT_EQ(shownName(), "");
    // The wall stands 1 ahead and would block the view of the things placed behind it.
    world->destroy(wall);
    frames(1);

    // Near faces at 3.6 and 3.4 lie on either side of the reach, which is measured to the surface
    // and not to the centre.
    engine::GameObject* far = ahead("Far Thing", 3.6f);
    frames(1);
    EXPECT_EQ(shownName(), "");
    world->destroy(far);
    ahead("Near Thing", 3.4f);
    frames(1);
    EXPECT_EQ(shownName(), "Near Thing");
}

TEST_F(Interaction, TheAimPassesThroughTriggerVolumes) {
    play_and_skip(1);
    // The volume fills z from 0.5 to 1.5, right across the line to the poster at 2.5, so a ray
    // that stopped at triggers would never get there.
    thing("Door Volume", kEye + Vec3{0, 0, 1}, {2, 2, 1}, true);
    ahead("Poster", 2.5f);
    lookAhead();
    frames(1);
    EXPECT_EQ(shownName(), "Poster");
}

// One row of the table: a thing's name, the level it is pressed in, and a check that gets the
// running test and the thing itself.
struct Dispatch {
    const char* name;
    int level;
    std::function<void(Interaction&, engine::GameObject&)> check;
};

// The test framework finds this overload through the namespace and uses it to describe a failing
// row, in place of printing raw bytes.
void PrintTo(const Dispatch& d, std::ostream* os) {
    *os << d.name << " in level " << d.level;
}

class DispatchTable : public Interaction, public ::testing::WithParamInterface<Dispatch> {
  public:
    // A few things nothing should have touched.
    void nothingHappened() {
        // Public, because the checks in the table are lambdas outside the class. Call it after a
        // press in a level where the name has no effect: it looks for the traces that other rules
        // leave, such as an open panel, a stopped clock object or slowed time.
        for (const char* panel :
             {"Canvas/Level0Panel", "Canvas/Level4Panel", "Canvas/Level7Panel", "Canvas/PaintPanel",
              "Canvas/PawnPanel", "Canvas/OnlinePanel", "Canvas/ConfirmExit"})
            EXPECT_FALSE(on(panel)) << panel;
        EXPECT_TRUE(on("TimeHandler"));
        EXPECT_TRUE(on("Player"));
        EXPECT_FALSE(on("Player/Broom"));
        EXPECT_FLOAT_EQ(timeScale(), 1.0f);
    }
};

TEST_P(DispatchTable, RunsTheRuleOfTheThingsName) {
    const Dispatch& d = GetParam();
    play_and_skip(d.level);
    // The near face is at 1.5, well within reach, so only the name and the level decide what
    // happens.
    engine::GameObject* target = ahead(d.name, 1.5f);
    lookAhead();
    // No frame passes between aiming and pressing, so the handler has to work from where the
    // camera points now and not from the name shown last.
    press();
    frames(1);
    d.check(*this, *target);
}

// Names tied to a level appear twice, once in their own level and once in another where they must
// do nothing: "Dealer" acts in 0 but not in 1, "Broom" in 2 but not in 3. "Rubber Duck" stands for
// a name without a rule. The casts to DispatchTable hold because only that suite runs these rows.
const Dispatch kDispatch[] = {
    {"Painter", 1, [](Interaction& t, auto&) { EXPECT_TRUE(t.on("Canvas/PaintPanel")); }},
    {"Artist", 1, [](Interaction& t, auto&) { EXPECT_TRUE(t.on("Canvas/PawnPanel")); }},
    {"My Keyboard", 6, [](Interaction& t, auto&) { EXPECT_TRUE(t.on("Canvas/OnlinePanel")); }},
    {"Dealer", 0,
     [](Interaction& t, auto&) {
         EXPECT_FALSE(t.on("TimeHandler"));
         EXPECT_TRUE(t.on("Canvas/Level0Panel"));
         EXPECT_FLOAT_EQ(t.timeScale(), 0.0001f);
     }},
    {"Dealer", 1, [](Interaction& t, auto&) { static_cast<DispatchTable&>(t).nothingHappened(); }},
    {"Broom", 2,
     [](Interaction& t, engine::GameObject& broom) {
         // Picking up the broom swaps two objects: the one in the scene goes off and the one under
         // the player comes on.
         EXPECT_FALSE(broom.activeSelf());
         EXPECT_TRUE(t.on("Player/Broom"));
     }},
    {"Broom", 3, [](Interaction& t, auto&) { static_cast<DispatchTable&>(t).nothingHappened(); }},
    {"Shop Keeper", 4, [](Interaction& t, auto&) { EXPECT_TRUE(t.on("Canvas/Level4Panel")); }},
    {"Shop Keeper", 7,
     [](Interaction& t, auto&) { static_cast<DispatchTable&>(t).nothingHappened(); }},
    {"Designer", 7, [](Interaction& t, auto&) { EXPECT_TRUE(t.on("Canvas/Level7Panel")); }},
    {"Designer", 4,
     [](Interaction& t, auto&) { static_cast<DispatchTable&>(t).nothingHappened(); }},
    {"Rubber Duck", 1,
     [](Interaction& t, auto&) { static_cast<DispatchTable&>(t).nothingHappened(); }},
};

INSTANTIATE_TEST_SUITE_P(Names, DispatchTable, ::testing::ValuesIn(kDispatch));

TEST_F(Interaction, NothingInReachDoesNothing) {
    play_and_skip(1);
    // Taken just before the press, so even a single new log line would show that the handler
    // reacted to empty space.
    size_t lines = world->log().size();
    lookAhead();
    press();
    frames(1);
    EXPECT_EQ(world->log().size(), lines);
    EXPECT_TRUE(on("Canvas/MainPanel"));
}

// Compares rotations by the absolute dot product, since q and -q are the same turn. The limit of
// 0.99999 allows a difference of about half a degree.
bool sameRotation(engine::Quat a, engine::Quat b) {
    float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    return d > 0.99999f;
}

TEST_F(Interaction, TheDoorTurnsBetweenItsTwoPositionsEvenBeforeItLightsUp) {
    play_and_skip(0);  // the door is not yet "Interactable" in level 0
    engine::GameObject& door = named("DoorHinge/Door");
    // The two positions share pitch and roll and differ only in the middle angle, 270 against 0.
    const engine::Quat open = engine::Quat::euler(game::kDoorPitch, 270, 270);
    const engine::Quat shut = engine::Quat::euler(game::kDoorPitch, 0, 270);
    door.transform().setRotation(shut);
    // Makes sure that the game's own test for a shut door agrees with the rotation set here, as
    // the first press must open it.
    EXPECT_TRUE(game::doorIsShut(door.transform().localRotation()));
    Vec3 eye = door.transform().position() + Vec3{-2, 0, 0};
    look(eye, door.transform().position());
    frames(1);
    EXPECT_EQ(shownName(), "Door");
    // The name needs only the layer, while the button needs the tag as well. The presses below
    // still work because they call the handler directly.
    EXPECT_FALSE(buttonShown());

    press();
    EXPECT_TRUE(sameRotation(door.transform().rotation(), open));
    EXPECT_EQ(effectCount("DoorOpenCLose"), 1);
    press();
    EXPECT_TRUE(sameRotation(door.transform().rotation(), shut));
    press();
    EXPECT_TRUE(sameRotation(door.transform().rotation(), open));
    // Opening and shutting play the same clip, so three presses give three sounds.
    EXPECT_EQ(effectCount("DoorOpenCLose"), 3);
}

TEST_F(Interaction, TheSignBoardsNameIsTheCafesState) {
    play_and_skip(8);
    // The name is the state: a press renames the object, and the next press goes by the new name.
    engine::GameObject* sign = ahead("Sign Board Close", 1.5f);
    lookAhead();
    engine::Quat before = sign->transform().rotation();

    press();
    EXPECT_EQ(sign->name(), "Sign Board Open");
    EXPECT_TRUE(director().CafeIsOpen);
    // The half turn is applied about the board's own y axis, whatever way it faced before.
    EXPECT_TRUE(
        sameRotation(sign->transform().rotation(), before * engine::Quat::euler(0, 180, 0)));
    EXPECT_FALSE(on("Canvas/ConfirmExit"));

    press();  // closing the café asks whether to quit
    EXPECT_EQ(sign->name(), "Sign Board Close");
    EXPECT_FALSE(director().CafeIsOpen);
    // Two half turns multiply out to the negated quaternion, which sameRotation takes as equal to
    // the starting one.
    EXPECT_TRUE(sameRotation(sign->transform().rotation(), before));
    EXPECT_TRUE(on("Canvas/ConfirmExit"));
    EXPECT_FLOAT_EQ(timeScale(), 0.0001f);
}

TEST_F(Interaction, ACarInReachIsEnteredAtOnce) {
    play_and_skip(1, [](game::GameData& d) { d.GameObjects = {"X8"}; });
    engine::GameObject& car = named("Car/X8/X8");
    ASSERT_TRUE(car.activeInHierarchy());
    Vec3 c = car.transform().position();
    // Looks at the car from 3 units to its side. No frame runs before the press.
    look(c + Vec3{-3, 0, 0}, c);
    press();
    EXPECT_EQ(director().CurrentCar, "X8");
    auto* vc = car.getComponent<engine::VehicleController>();
    EXPECT_TRUE(vc->enabled());
    EXPECT_TRUE(vc->IsEngineRunning());
    EXPECT_FALSE(on("Player"));
    EXPECT_TRUE(on("CarCamera"));
    EXPECT_TRUE(on("CarControls"));

    // From the driving camera another car in reach is not entered.
    named("CarCamera").setTag("MainCamera");  // as the game's scene has it
    // Its box reaches from 2 to 6 units ahead of the first car's position, so its near side is
    // within reach of the driving camera.
    engine::GameObject* other = thing("Carade", c + Vec3{0, 0, 4}, {1.8f, 1.4f, 4});
    auto* otherVc = other->addComponent<engine::VehicleController>();
    // Off to begin with, so that getting in by mistake would show as an enabled controller.
    otherVc->setEnabled(false);
    look(c + Vec3{0, 1.2f, 0}, other->transform().position());
    press();
    EXPECT_EQ(director().CurrentCar, "X8");
    EXPECT_FALSE(otherVc->enabled());
    EXPECT_TRUE(vc->enabled());
    // The refusal names both cars, which shows that the second one was really hit by the aim and
    // not merely missed.
    EXPECT_TRUE(
        world->log().contains("Already driving the X8: get out before getting into the Carade"));
}

}  // namespace
}  // namespace gameplay_test
