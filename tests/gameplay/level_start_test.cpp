// The level start: what each level switches on, the record's rebuild, the customer count,
// and the opening sequence with its skip.
#include <algorithm>

#include "engine/physics/vehicle_controller.h"
#include "engine/render/mesh_renderer.h"
#include "gameplay_fixture.h"

namespace gameplay_test {
namespace {

// Starts levels from a chosen record and checks what is switched on before and after the opening
// sequence. The table gives each of the ten levels its expected objects and services, and one
// parameterized test compares them in two stages: during the opening, then after skipOpening has
// handed over the controls. The other tests change the record before play, since the world is
// built from it at the start, and look at customers, rebuilt purchases, unknown names and music.
// The last two follow the opening's timer, once left to run out and once cut short.
struct LevelStart {
    int level;
    std::vector<std::string> on;   // level objects switched on
    std::vector<std::string> off;  // level objects that stay off
    bool clock;                    // the level clock runs after the opening
    bool playTime;                 // the play-time counter runs
    bool garbageCheck;
    bool keyboardInteractable;
    bool doorSign;
};

void PrintTo(const LevelStart& c, std::ostream* os) {
    *os << "level " << c.level;
}

class LevelStartTable : public GameplayTest, public ::testing::WithParamInterface<LevelStart> {};

// Everything up to the skip is checked while the opening is still showing. After it the opening's
// objects must be gone and the controls and level services there.
TEST_P(LevelStartTable, SwitchesOnTheLevelsObjectsAndServices) {
    const LevelStart& c = GetParam();
    play(c.level);
    for (const auto& name : c.on)
        EXPECT_TRUE(on("Levels/" + name)) << name;
    for (const auto& name : c.off)
        EXPECT_FALSE(on("Levels/" + name)) << name;
    // For level 4 this builds Levels/Level4/Start4.
    std::string start =
        "Levels/Level" + std::to_string(c.level) + "/Start" + std::to_string(c.level);
    EXPECT_TRUE(on(start));
    EXPECT_TRUE(on("Canvas/ObjectivePanel"));
    EXPECT_EQ(ui().ObjectiveText->text, "Objective of level " + std::to_string(c.level));
    EXPECT_EQ(ui().InfoText->text, "Objective of level " + std::to_string(c.level));
    EXPECT_FALSE(on("Player"));  // the controls come after the opening

    skipOpening();
    EXPECT_FALSE(on(start));
    EXPECT_FALSE(on("Canvas/ObjectivePanel"));
    EXPECT_TRUE(on("Player"));
    EXPECT_TRUE(on("Canvas/MainPanel"));
    EXPECT_TRUE(ui().MobileControlCanvas->enabled());
    EXPECT_EQ(on("TimeHandler"), c.clock);
    EXPECT_EQ(on("TimeInGame"), c.playTime);
    EXPECT_EQ(on("Cargo"), c.level > 0);
    // The door exists in every level; only its tag decides whether it can be used, and level 0
    // leaves it untagged.
    EXPECT_EQ(named("DoorHinge/Door").tag(), c.level > 0 ? "Interactable" : "Untagged");
    EXPECT_EQ(named("My Keyboard").tag(), c.keyboardInteractable ? "Interactable" : "Untagged");
    // The check is a repeating call, not an object in the scene, so the test asks the director
    // whether it is scheduled.
    EXPECT_EQ(director().isInvoking("CheckGarbage"), c.garbageCheck);
    EXPECT_EQ(on("CafeDoorSign"), c.doorSign);
}

// The five flags follow the order of the struct: clock, playTime, garbageCheck,
// keyboardInteractable, doorSign. Play time starts at level 1, the garbage check at level 2 and
// the keyboard at level 6. Levels 8 and 9 have the door sign and no clock. The object lists are
// samples and not complete: level 7 does not mention L5_1, for instance.
const LevelStart kLevelStarts[] = {
    {0,
     {"Level0/L0_0", "Level0/L0_1", "Level0/L0_2", "Level0/L0_3", "Level0/L0_4"},
     {"Level1/L1_0", "Level3/L3_0"},
     true,
     false,
     false,
     false,
     false},
    {1, {"Level1/L1_0"}, {"Level0/L0_0", "Level2/L2_0"}, true, true, false, false, false},
    {2, {"Level2/L2_0"}, {"Level1/L1_0"}, true, true, true, false, false},
    {3, {"Level3/L3_0", "Level3/L3_1"}, {"Level2/L2_0"}, true, true, true, false, false},
    {4,
     {"Level4/L4_0", "Level3/L3_0"},
     {"Level3/L3_1", "Level5/L5_0"},
     true,
     true,
     true,
     false,
     false},
    {5,
     {"Level5/L5_0", "Level5/L5_1", "Level3/L3_0"},
     {"Level3/L3_1", "Level4/L4_0"},
     true,
     true,
     true,
     false,
     false},
    // Level 6 keeps all of level 5's objects and the first of level 3's, not the door sign.
    {6,
     {"Level6/L6_0", "Level5/L5_0", "Level5/L5_1", "Level3/L3_0"},
     {"Level3/L3_1"},
     true,
     true,
     true,
     true,
     false},
    {7,
     {"Level7/L7_0", "Level5/L5_0", "Level3/L3_0"},
     {"Level6/L6_0"},
     true,
     true,
     true,
     true,
     false},
    // Without owned PCs or consoles the business levels switch on no customer and no clock.
    {8,
     {"Level8/L8_0", "Level5/L5_1", "Level3/L3_0"},
     {"Level7/L7_0"},
     false,
     true,
     true,
     true,
     true},
    {9,
     {"Level9/L9_0", "Level5/L5_0", "Level3/L3_0"},
     {"Level8/L8_0"},
     false,
     true,
     true,
     true,
     true},
};

INSTANTIATE_TEST_SUITE_P(Levels, LevelStartTable, ::testing::ValuesIn(kLevelStarts));

// PC_1 stands in the list twice and counts twice, while CCTV_1 is no seat, which gives 2.
TEST_F(GameplayTest, CustomersAreCountedFromOwnedPcsAndConsolesDuplicatesIncluded) {
    play(1, [](game::GameData& d) { d.GameObjects = {"PC_1", "PC_1", "CCTV_1"}; });
    EXPECT_EQ(director().TotalCustomersToActive, 2);
}

// Two PCs and one console make three seats and CCTV_1 adds none, so Customer0 to Customer2 come on
// and Customer3 stays off.
TEST_F(GameplayTest, BusinessLevelSwitchesOnOneCustomerPerSeatAndStopsTheClock) {
    play_and_skip(8, [](game::GameData& d) {
        d.GameObjects = {"PC_1", "Gaming_Consoles_2", "PC_2", "CCTV_1"};
    });
    EXPECT_EQ(director().TotalCustomersToActive, 3);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(on("Customers/Customer" + std::to_string(i)), i < 3) << i;
    EXPECT_FALSE(on("TimeHandler"));
    EXPECT_TRUE(on("CafeDoorSign"));
}

// Six seats meet four customers, so the loop that switches them on has to stop at the customers
// there are.
TEST_F(GameplayTest, MoreSeatsThanCustomersSwitchesOnEveryCustomer) {
    play_and_skip(9, [](game::GameData& d) {
        d.GameObjects = {"PC_1", "PC_2", "PC_3", "PC_4", "PC_5", "Gaming_Consoles_1"};
    });
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(on("Customers/Customer" + std::to_string(i))) << i;
}

TEST_F(GameplayTest, TheRecordIsRebuiltIntoTheWorld) {
    play(1, [](game::GameData& d) {
        // X8 is listed among GameObjects and not among Cars, and still has to bring back the
        // object under Car.
        d.GameObjects = {"PC_1", "X8"};
        d.Paintings = {"Painting1"};
    });
    // A bought object comes back through the collider and renderer of each of its parts, so these
    // are checked and not whether the object is active. A painting, below, is checked as an active
    // object.
    for (const char* part : {"PC_1/PC_1_part0", "PC_1/PC_1_part1"}) {
        engine::GameObject& p = named(part);
        EXPECT_TRUE(p.getComponent<engine::Collider>()->enabled()) << part;
        EXPECT_TRUE(p.getComponent<engine::MeshRenderer>()->enabled()) << part;
    }
    // PC_2 is in the scene but not in the record, so its part must stay disabled.
    EXPECT_FALSE(named("PC_2/PC_2_part0").getComponent<engine::Collider>()->enabled());
    EXPECT_TRUE(on("Painting1/Painting1_frame"));
    // A car that was paid for is there again at the next level.
    EXPECT_TRUE(on("Car/X8/X8"));
}

// Each of the three lists gets a name that the scene does not have. An unknown name costs one log
// line and must not stop the rebuild or the level.
TEST_F(GameplayTest, NamesTheSceneLacksAreSkippedWithOneLineEachAndTheLevelStarts) {
    play_and_skip(1, [](game::GameData& d) {
        // The unknown name comes first, so PC_1 is rebuilt only if the loop goes on after skipping
        // PC_9.
        d.GameObjects = {"PC_9", "PC_1"};
        d.Cars = {"Hovercraft"};
        d.Paintings = {"Painting99"};
    });
    EXPECT_EQ(logCount("The record's GameObjects names 'PC_9', which is not in the scene: skipped"),
              1u);
    EXPECT_EQ(logCount("The record's Cars names 'Hovercraft', which is not in the scene: skipped"),
              1u);
    EXPECT_EQ(
        logCount("The record's Paintings names 'Painting99', which is not in the scene: skipped"),
        1u);
    EXPECT_TRUE(named("PC_1/PC_1_part0").getComponent<engine::Collider>()->enabled());
    EXPECT_TRUE(on("Player"));
    EXPECT_TRUE(on("TimeHandler"));
}

// Level 8 is a business level, which would switch customers on if the record held any seats.
TEST_F(GameplayTest, AnEmptyRecordRebuildsNothingAndCountsNoCustomer) {
    play(8);
    EXPECT_EQ(director().TotalCustomersToActive, 0);
    EXPECT_FALSE(named("PC_1/PC_1_part0").getComponent<engine::Collider>()->enabled());
    EXPECT_FALSE(on("Car/X8/X8"));
}

TEST_F(GameplayTest, StartingTheLevelPlaysTheGameplayMusic) {
    play(0);
    auto a = audio();
    // The music line may stand anywhere in the log, since other sounds can come before or after
    // it.
    EXPECT_NE(std::find(a.begin(), a.end(), "music play GamePlayClip"), a.end());
}

TEST_F(GameplayTest, TheOpeningHandsOverByItselfAfterTheLevelsWait) {
    play(1);  // level 1 waits 6.283 s
    seconds(6.2);
    EXPECT_FALSE(on("Player"));
    // 6.2 s is before the wait of 6.283 s ends and 6.35 s is after it.
    seconds(0.15);
    EXPECT_TRUE(on("Player"));
    EXPECT_FALSE(on("Canvas/ObjectivePanel"));
    // The hand-over plays the button sound even though nobody pressed skip, so the count is 1 here
    // as well.
    EXPECT_EQ(effectCount("GenericButtonClip"), 1);
}

// Guards against the opening's timer living on after the skip and handing over a second time.
TEST_F(GameplayTest, SkippingTheOpeningEndsItAndTheWaitNeverHandsOverAgain) {
    play(0);
    seconds(2);
    skipOpening();
    EXPECT_EQ(effectCount("GenericButtonClip"), 1);
    EXPECT_TRUE(on("Player"));
    EXPECT_TRUE(on("TimeHandler"));
    // Level 0: no play-time counter, no garbage check, the door without the interact tag.
    EXPECT_FALSE(on("TimeInGame"));
    EXPECT_FALSE(director().isInvoking("CheckGarbage"));
    EXPECT_EQ(named("DoorHinge/Door").tag(), "Untagged");
    // The player walks on; when the 10 s would have run out nothing happens.
    director().Player->setActive(false);
    // Time is now 12 s, past the level's wait of 10 s. The player was switched off by hand, so a
    // late hand-over would show by switching it on again or by a second click.
    seconds(10);
    EXPECT_EQ(effectCount("GenericButtonClip"), 1);
    EXPECT_FALSE(on("Player"));
}

}  // namespace
}  // namespace gameplay_test
