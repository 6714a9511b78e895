// The café's volumes: customers counted inside and paying every 10 s, the player arriving
// (music, minimap, the levels won by reaching the café), the door the customers open, the
// car's exit sensor and the garbage the broom sweeps.
#include <algorithm>

#include "engine/physics/rigidbody.h"
#include "game/cafe/in_cafe.h"
#include "gameplay_fixture.h"

namespace gameplay_test {
namespace {

using engine::Vec3;

const Vec3 kInCafe{80, 1, 0};
const Vec3 kOutside{80, 1, -30};

class Cafe : public GameplayTest {
  protected:
    // A walker that trigger volumes see: a kinematic body with a small box.
    engine::GameObject* walker(const std::string& name, const std::string& tag = "Customer") {
        engine::GameObject* o = thing(name, kOutside, {0.5f, 1.6f, 0.5f});
        o->addComponent<engine::Rigidbody>()->isKinematic = true;
        o->setTag(tag);
        return o;
    }
    void moveTo(engine::GameObject* o, Vec3 p) { o->transform().setPosition(p); }
    game::InCafe& volume() { return *named("CafeVolume").getComponent<game::InCafe>(); }
    int musicPlays(const std::string& clip) {
        auto a = audio();
        return static_cast<int>(std::count(a.begin(), a.end(), "music play " + clip));
    }
};

TEST_F(Cafe, TwoCustomersInsidePayFourCashAndTheCycleGoesOn) {
    play_and_skip(8, [](game::GameData& d) { d.Cash = 0; });
    auto* a = walker("A");
    auto* b = walker("B");
    moveTo(a, kInCafe);
    moveTo(b, kInCafe + Vec3{1, 0, 0});
    frames(2);
    EXPECT_EQ(volume().counter, 2);
    EXPECT_FALSE(volume().cyclechk);
    seconds(10.7);  // the credit comes at 10 s and lands 0.6 s later
    EXPECT_EQ(record().Cash, 4);
    seconds(10);
    EXPECT_EQ(record().Cash, 8);
    EXPECT_EQ(effectCount("AddCash"), 2);
}

TEST_F(Cafe, TheCreditCountsWhoIsInsideWhenTheWaitEnds) {
    play_and_skip(8, [](game::GameData& d) { d.Cash = 0; });
    auto* a = walker("A");
    auto* b = walker("B");
    moveTo(a, kInCafe);
    frames(2);
    seconds(5);
    moveTo(b, kInCafe);  // arrives during the wait: counted, no second cycle
    frames(2);
    EXPECT_EQ(volume().counter, 2);
    seconds(4);
    EXPECT_EQ(record().Cash, 0);
    seconds(2);  // the credit at 10 s lands 0.6 s later
    EXPECT_EQ(record().Cash, 4);
    seconds(10);
    EXPECT_EQ(record().Cash, 8);  // one cycle: 4 every 10 s, not 8
}

TEST_F(Cafe, AnEmptyCafesCreditIsZeroAndEndsTheCycleTheNextCustomerStartsANewOne) {
    play_and_skip(8, [](game::GameData& d) { d.Cash = 0; });
    auto* a = walker("A");
    moveTo(a, kInCafe);
    frames(2);
    seconds(3);
    moveTo(a, kOutside);
    frames(2);
    EXPECT_EQ(volume().counter, 0);
    seconds(7.7);                          // the wait ends at 10 s with nobody inside
    EXPECT_EQ(effectCount("AddCash"), 1);  // a credit of 0 still goes through the ledger
    EXPECT_EQ(record().Cash, 0);
    EXPECT_TRUE(volume().cyclechk);

    seconds(7);
    moveTo(a, kInCafe);  // a new cycle from this arrival
    frames(2);
    seconds(9.5);
    EXPECT_EQ(record().Cash, 0);
    seconds(1.5);
    EXPECT_EQ(record().Cash, 2);
}

TEST_F(Cafe, OnlyTaggedCustomersCountOrOpenTheDoor) {
    play_and_skip(8);
    auto* stray = walker("Stray Cat", "Untagged");
    moveTo(stray, kInCafe);
    frames(2);
    EXPECT_EQ(volume().counter, 0);
    EXPECT_TRUE(volume().cyclechk);
    engine::Quat door = director().CafeDoor->transform().rotation();
    moveTo(stray, named("DoorVolume").transform().position());
    frames(2);
    EXPECT_EQ(director().CafeDoor->transform().rotation(), door);
    EXPECT_EQ(effectCount("DoorOpenCLose"), 0);
}

TEST_F(Cafe, ACustomerAtTheDoorOpensItEveryTime) {
    play_and_skip(8);
    auto* a = walker("A");
    auto* b = walker("B");
    for (auto* c : {a, b}) {
        moveTo(c, named("DoorVolume").transform().position());
        frames(2);
    }
    EXPECT_EQ(effectCount("DoorOpenCLose"), 2);
    engine::Quat open = engine::Quat::euler(-90.00001f, 270, 270);
    engine::Quat now = director().CafeDoor->transform().rotation();
    EXPECT_NEAR(std::fabs(now.x * open.x + now.y * open.y + now.z * open.z + now.w * open.w), 1.0f,
                1e-5f);
}

TEST_F(Cafe, ThePlayerWalkingInSwitchesTheMusicAndHidesTheMinimap) {
    play_and_skip(8);
    engine::GameObject* player = director().Player.get();
    moveTo(player, kInCafe + Vec3{0, -1, 0});
    frames(2);
    EXPECT_FALSE(volume().chk);
    EXPECT_EQ(musicPlays("InCafe"), 1);
    EXPECT_FALSE(ui().MiniMap->enabled());
    EXPECT_EQ(effectCount("LevelSuccessClip"), 0);  // level 8 has no goal here

    // Switched off and on inside (no leaving in between): nothing runs again.
    player->setActive(false);
    frames(2);
    player->setActive(true);
    frames(2);
    EXPECT_EQ(musicPlays("InCafe"), 1);

    moveTo(player, kOutside);
    frames(2);
    EXPECT_TRUE(volume().chk);
    EXPECT_TRUE(ui().MiniMap->enabled());
    EXPECT_EQ(musicPlays("GamePlayClip"), 2);  // the level start's and the return's
}

struct Arrival {
    int level;
    std::vector<std::string> owned;
    bool wins;
};

void PrintTo(const Arrival& a, std::ostream* os) {
    *os << "level " << a.level << " owning " << a.owned.size();
}

class ArrivalTable : public Cafe, public ::testing::WithParamInterface<Arrival> {};

TEST_P(ArrivalTable, ReachingTheCafeEndsTheLevelsThatAskForIt) {
    const Arrival& c = GetParam();
    play_and_skip(c.level, [&](game::GameData& d) { d.GameObjects = c.owned; });
    moveTo(director().Player.get(), kInCafe + Vec3{0, -1, 0});
    frames(2);
    EXPECT_EQ(effectCount("LevelSuccessClip") > 0, c.wins);
    seconds(9);
    EXPECT_EQ(on("Canvas/WinPanel"), c.wins);
}

INSTANTIATE_TEST_SUITE_P(Levels, ArrivalTable,
                         ::testing::Values(Arrival{1, {}, true}, Arrival{5, {}, true},
                                           Arrival{4, {"PC_1"}, false},
                                           Arrival{4, {"PC_1", "My"}, true}, Arrival{2, {}, false},
                                           Arrival{6, {"My"}, false}));

TEST_F(Cafe, LevelFourIsWonOnReturningAfterBuyingTheComputer) {
    play_and_skip(4);
    engine::GameObject* player = director().Player.get();
    moveTo(player, kInCafe + Vec3{0, -1, 0});
    frames(2);
    EXPECT_EQ(effectCount("LevelSuccessClip"), 0);
    moveTo(player, kOutside);
    frames(2);
    record().GameObjects.push_back("My");  // bought at the computer shop
    moveTo(player, kInCafe + Vec3{0, -1, 0});
    frames(2);
    EXPECT_EQ(effectCount("LevelSuccessClip"), 1);
}

TEST_F(Cafe, ARecordOwningTheComputerTwiceEndsTheLevelOnce) {
    play_and_skip(4, [](game::GameData& d) {
        d.GameObjects = {"My", "My"};
        d.TotalScores = 0;
    });
    moveTo(director().Player.get(), kInCafe + Vec3{0, -1, 0});
    frames(2);
    EXPECT_EQ(effectCount("LevelSuccessClip"), 2);  // one closing per entry
    seconds(6);
    ASSERT_TRUE(on("Canvas/WinPanel"));
    EXPECT_EQ(record().TotalScores, std::stoi(ui().WinScore->text));
    EXPECT_TRUE(logged("The level has ended already: the win panel is not opened again"));
}

TEST_F(Cafe, TheExitSensorBlocksGettingOutWhileAnythingIsInside) {
    play_and_skip(8);
    auto* crate = walker("Crate", "Untagged");
    moveTo(crate, named("ExitSensor").transform().position());
    frames(2);
    EXPECT_FALSE(director().CanGetOut);
    director().CanGetOut = true;  // as when getting into the car
    frames(2);
    EXPECT_FALSE(director().CanGetOut);  // still inside: blocked again at the next step
    moveTo(crate, kOutside);
    frames(2);
    EXPECT_TRUE(director().CanGetOut);
}

TEST_F(Cafe, TheHeldBroomSweepsEachPieceOnceForFiftyCash) {
    play_and_skip(2, [](game::GameData& d) { d.Cash = 0; });
    engine::GameObject* player = director().Player.get();
    engine::GameObject& piece = named("Garbage/Piece0");
    // The character itself touching the piece does nothing.
    moveTo(player, piece.transform().position() + Vec3{0, -0.3f, -0.8f});
    frames(3);
    EXPECT_TRUE(piece.activeSelf());
    EXPECT_EQ(director().Counter, 0);

    player->child(1)->setActive(true);  // the broom in hand
    frames(3);
    EXPECT_FALSE(piece.activeSelf());
    EXPECT_EQ(director().Counter, 1);
    seconds(1);
    EXPECT_EQ(record().Cash, 50);
    // Staying there, or coming back, pays nothing more.
    frames(10);
    EXPECT_EQ(director().Counter, 1);
    EXPECT_EQ(ui().pendingCashChanges(), 0u);
    EXPECT_TRUE(named("Garbage/Piece1").activeSelf());
}

}  // namespace
}  // namespace gameplay_test
