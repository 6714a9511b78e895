// The level clock, the play-time counter with its hourly charge and periodic save, and the
// time scale of the pausing panels.
#include "game/gameplay/time_handler.h"
#include "game/gameplay/time_in_game.h"
#include "gameplay_fixture.h"

namespace gameplay_test {
namespace {

// Fractions are cut off, so 59.9 s stays 00:59 and does not become 01:00. There is no hours field:
// the minutes simply grow past two digits, as 6000 s gives 100:00.
TEST(LevelClockText, MinutesAndSecondsRoundedDown) {
    struct Case {
        float seconds;
        const char* text;
    } cases[] = {{125.4f, "02:05"}, {59.9f, "00:59"},    {89.98f, "01:29"},  {60.0f, "01:00"},
                 {0.5f, "00:00"},   {6000.0f, "100:00"}, {3599.99f, "59:59"}};
    for (const auto& c : cases)
        EXPECT_EQ(game::TimeHandler::format(c.seconds), c.text) << c.seconds;
}

class LevelClock : public GameplayTest {
  protected:
    game::TimeHandler& clock() { return *named("TimeHandler").getComponent<game::TimeHandler>(); }
    std::string label() { return ui().TimeLeftText->text; }
};

TEST_F(LevelClock, CountsTheLevelsTimeDownAndOpensTheLosePanelOnce) {
    play_and_skip(0, [](game::GameData& d) { d.TotalScores = 1000; });
    // Overwrites what the level table gave. One frame of 1/60 s later 89.98 s are left, which
    // rounds down to 01:29.
    clock().timeLeft = 90;  // as if the level gave 90 s
    frames(1);
    EXPECT_EQ(label(), "01:29");
    // With the frame already run, about 0.08 s remain here, so the next 0.2 s carry the clock past
    // zero.
    seconds(89.9);
    EXPECT_FALSE(on("Canvas/LosePanel"));
    seconds(0.2);
    EXPECT_EQ(label(), "00:00");
    EXPECT_FALSE(clock().check);
    ASSERT_TRUE(on("Canvas/LosePanel"));
    EXPECT_EQ(effectCount("LevelFailedClip"), 1);
    // The score varies from run to run, so it is read from the panel and checked against its range
    // of 500 to 699. The same number must then reach the record and the save, which ties the three
    // together.
    int score = std::stoi(ui().LoseScore->text);
    EXPECT_GE(score, 500);
    EXPECT_LT(score, 700);
    EXPECT_EQ(record().TotalScores, 1000 + score);
    EXPECT_EQ(record().LevelCompleted, 0);  // a lost level is not completed
    EXPECT_FLOAT_EQ(timeScale(), 0.0001f);
    EXPECT_FALSE(on("Canvas/MainPanel"));
    EXPECT_NE(savedRecord().find("\"TotalScores\":" + std::to_string(1000 + score)),
              std::string::npos);
    // Time has run out for good, yet the panel must not open or sound again; the check flag, now
    // false, goes with that single loss.
    seconds(5);
    EXPECT_EQ(effectCount("LevelFailedClip"), 1);
}

TEST_F(LevelClock, StartsFromTheLevelTablesTime) {
    play_and_skip(3);  // the fixture's level 3 gives 93 s
    // One frame has already been counted when the level is handed over, hence 93 - 1/60 = 92.98 s
    // and the label 01:32.
    EXPECT_NEAR(clock().timeLeft, 93 - 1.0 / 60, 1e-4);
    EXPECT_EQ(label(), "01:32");
}

TEST_F(LevelClock, SwitchedOffByTheLevelsEndItKeepsItsTextAndNeverLoses) {
    play_and_skip(1);
    seconds(10);
    std::string shown = label();
    // An inactive object gets no updates, so the countdown freezes along with its text and cannot
    // reach zero behind a win panel.
    director().TimeHandler->setActive(false);
    seconds(120);
    EXPECT_EQ(label(), shown);
    EXPECT_FALSE(on("Canvas/LosePanel"));
}

class PlayTime : public GameplayTest {
  protected:
    game::TimeInGame& counter() { return *named("TimeInGame").getComponent<game::TimeInGame>(); }
};

TEST_F(PlayTime, AddsUpPlayTimeIntoTheRecordFromLevelOne) {
    play_and_skip(1, [](game::GameData& d) { d.TimeInGame = 100; });
    seconds(30);
    EXPECT_EQ(record().TimeInGame, 130);
}

TEST_F(PlayTime, DoesNotRunInLevelZero) {
    play_and_skip(0, [](game::GameData& d) { d.TimeInGame = 100; });
    seconds(30);
    EXPECT_EQ(record().TimeInGame, 100);
}

TEST_F(PlayTime, SavesTheRecordEveryTenSeconds) {
    play_and_skip(1, [](game::GameData& d) { d.TimeInGame = 0; });
    // The save comes when 10 s of play have gathered: none at 9.9 s, one at 10.1 s. At 19.1 s the
    // stored text must still say 10, and at 20.3 s it says 20.
    seconds(9.9);
    EXPECT_EQ(savedRecord(), "");
    seconds(0.2);
    EXPECT_NE(savedRecord().find("{\"TimeInGame\":10,"), std::string::npos) << savedRecord();
    seconds(9);
    EXPECT_NE(savedRecord().find("{\"TimeInGame\":10,"), std::string::npos);
    seconds(1.2);
    EXPECT_NE(savedRecord().find("{\"TimeInGame\":20,"), std::string::npos) << savedRecord();
}

TEST_F(PlayTime, ChargesEachFullHourOnce) {
    play_and_skip(1, [](game::GameData& d) {
        d.TimeInGame = 3598;
        d.Cash = 70000;
    });
    // 3598 + 1.9 = 3599.9 s, just short of the full hour.
    seconds(1.9);
    EXPECT_EQ(ui().pendingCashChanges(), 0u);
    seconds(0.2);  // 3600 s of play
    // The charge is 50000 and goes through the cash ledger like any other deduction, so the record
    // still holds 70000 here while the save already has the lower sum.
    EXPECT_EQ(ui().pendingCashChanges(), 1u);
    // Saved at once, with the deduction that is still swelling on the label counted in.
    EXPECT_NE(savedRecord().find("{\"TimeInGame\":3600,"), std::string::npos) << savedRecord();
    EXPECT_NE(savedRecord().find("\"Cash\":20000,"), std::string::npos);
    seconds(1);
    EXPECT_EQ(record().Cash, 20000);
    // Nothing more within the hour, nor when the re-arm comes 5 s later.
    seconds(10);
    EXPECT_EQ(record().Cash, 20000);
}

TEST_F(PlayTime, AHourAlreadyChargedIsNotChargedAgainAfterARestart) {
    // The save made with the charge holds 3600 s: the game restarted within that second.
    play_and_skip(1, [](game::GameData& d) {
        // The total starts exactly on a full hour. A counter that only asked whether the total is
        // a multiple of 3600 would charge again and leave -30000.
        d.TimeInGame = 3600;
        d.Cash = 20000;
    });
    seconds(10);
    EXPECT_EQ(record().Cash, 20000);
    EXPECT_EQ(record().TimeInGame, 3610);
}

TEST_F(PlayTime, TheNextChargeComesAtTwoHours) {
    play_and_skip(1, [](game::GameData& d) {
        d.TimeInGame = 7195;
        d.Cash = 100000;
    });
    // 7195 + 4.9 = 7199.9 s, so nothing is due yet. The next second covers both the charge at 7200
    // s and the 0.6 s it needs to land.
    seconds(4.9);
    EXPECT_EQ(record().Cash, 100000);
    seconds(1);
    EXPECT_EQ(record().Cash, 50000);
}

TEST_F(PlayTime, TheScenesEndSavesThePlayTimeSinceTheLastSave) {
    play_and_skip(1, [](game::GameData& d) { d.TimeInGame = 0; });
    // Stays below the 10 s of the periodic save, so the save found after the scene change can only
    // come from the scene's end. It holds whole seconds: 4.5 is stored as 4.
    seconds(4.5);
    EXPECT_EQ(savedRecord(), "");
    world->loadScene("GamePlay");  // a restart of the level, as the panels do
    EXPECT_NE(savedRecord().find("{\"TimeInGame\":4,"), std::string::npos) << savedRecord();
}

TEST_F(PlayTime, ALongTimePlayersTotalKeepsCountingEveryFrame) {
    // Above 16777216 a float can hold only even numbers, so adding a frame of 1/60 s to a float
    // total of this size would change nothing. The running total needs finer steps than that, or
    // play time stops for such a player.
    play_and_skip(1, [](game::GameData& d) { d.TimeInGame = 20'000'000; });
    double before = counter().totalTime();
    seconds(60);
    EXPECT_NEAR(counter().totalTime() - before, 60.0, 0.05);
    EXPECT_EQ(record().TimeInGame, 20'000'060);
}

TEST_F(GameplayTest, PausingPanelsSlowTimeAndResumeRestoresIt) {
    play_and_skip(1);
    ui().OpenPausePanel();
    // Pausing slows time to a ten-thousandth instead of stopping it, so game time still creeps
    // forward behind a panel.
    EXPECT_FLOAT_EQ(timeScale(), 0.0001f);
    EXPECT_TRUE(on("Canvas/PausePanel"));
    EXPECT_FALSE(on("Canvas/MainPanel"));
    EXPECT_FALSE(ui().MiniMap->enabled());
    ui().Resume();
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);
    EXPECT_FALSE(on("Canvas/PausePanel"));
    EXPECT_TRUE(on("Canvas/MainPanel"));
    EXPECT_TRUE(ui().MiniMap->enabled());
    // Resume must undo everything the pause switched: time scale, main panel, minimap and the
    // touch controls.
    EXPECT_TRUE(ui().MobileControlCanvas->enabled());

    ui().OpenInfoPanel();
    EXPECT_FLOAT_EQ(timeScale(), 0.0001f);
    ui().CloseInfoPanel();
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);

    // Unlike the pause panel, the quit question hides only the touch controls and leaves the main
    // panel in view.
    ui().OpenSureQuit();
    EXPECT_FLOAT_EQ(timeScale(), 0.0001f);
    EXPECT_TRUE(on("Canvas/MainPanel"));  // the HUD stays
    EXPECT_FALSE(ui().MobileControlCanvas->enabled());
    ui().CloseSureQuit();
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);
    EXPECT_TRUE(ui().MobileControlCanvas->enabled());
}

TEST_F(GameplayTest, APauseStretchesTheLevelClock) {
    play_and_skip(1);
    auto* clock = named("TimeHandler").getComponent<game::TimeHandler>();
    float before = clock->timeLeft;
    ui().OpenPausePanel();
    seconds(60);
    // 60 s of real time at scale 0.0001 take 0.006 s off the clock, which is why the tolerance is
    // 0.01 and not zero.
    EXPECT_NEAR(clock->timeLeft, before, 0.01);
}

TEST_F(GameplayTest, ResumingWhileDrivingBringsBackTheDrivingControls) {
    play_and_skip(1);
    // Resume picks the controls to bring back by whether the player object is active. Inactive
    // means driving: the car controls return and the walking ones stay off.
    director().Player->setActive(false);  // as when the player is in a car
    ui().OpenPausePanel();
    EXPECT_FALSE(on("CarControls"));
    ui().Resume();
    EXPECT_TRUE(on("CarControls"));
    EXPECT_FALSE(ui().MobileControlCanvas->enabled());
}

}  // namespace
}  // namespace gameplay_test
