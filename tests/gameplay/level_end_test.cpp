// The end of a level: the closing sequence, the win panel's score, the won level in the
// record, the garbage check's repeat, and the scene changes out of the panels.
#include "gameplay_fixture.h"

namespace gameplay_test {
namespace {

// Plays a level to its end and checks what the player sees and what is stored. Each test starts a
// level with play or play_and_skip and starts the closing directly with OpenEndCutCam, or by
// setting the director's Counter for the repeating garbage check to find. It then moves time
// forward with seconds and reads the panels, the record, the preferences and the effect log. The
// score exists only once the win panel is open, so that is asserted before the text is parsed. Two
// tables supply the waits with their score ranges, and the rule by which a win raises
// LevelCompleted.
struct Closing {
    int level;
    double wait;
    int min, max;  // the win score, from min up to but not including max
};

void PrintTo(const Closing& c, std::ostream* os) {
    *os << "level " << c.level;
}

class ClosingTable : public GameplayTest, public ::testing::WithParamInterface<Closing> {};

// The two checks bracket the opening of the panel: for level 4 with its wait of 4.9 s it must be
// shut at 4.85 s and open at 4.95 s.
TEST_P(ClosingTable, WaitsTheLevelsTimeThenOpensTheWinPanelWithItsScore) {
    const Closing& c = GetParam();
    // The total starts at 100 rather than zero, so the later check can tell a score that is added
    // from one that overwrites the total.
    play_and_skip(c.level, [](game::GameData& d) { d.TotalScores = 100; });
    ui().OpenEndCutCam();
    seconds(c.wait - 0.05);
    EXPECT_FALSE(on("Canvas/WinPanel"));
    seconds(0.1);
    ASSERT_TRUE(on("Canvas/WinPanel"));
    int score = std::stoi(ui().WinScore->text);
    EXPECT_GE(score, c.min);
    // Levels 8 and 9 have min equal to max, which would be an empty half-open range, so their
    // score is compared exactly.
    if (c.max > c.min)
        EXPECT_LT(score, c.max);
    else
        EXPECT_EQ(score, c.min);
    EXPECT_EQ(record().TotalScores, 100 + score);
    // The open win panel leaves the game almost stopped, at a small scale that is not zero.
    EXPECT_FLOAT_EQ(timeScale(), 0.0001f);
}

// Columns are level, wait, min and max. Level 1 opens its panel after 7.6 s with a score from 1500
// to 1999.
const Closing kClosings[] = {
    {0, 6.283, 2000, 2500}, {1, 7.6, 1500, 2000}, {2, 8.183, 2000, 3000}, {3, 8.633, 5000, 5500},
    {4, 4.9, 4000, 4500},   {5, 8.7, 3700, 4200}, {6, 8.233, 4000, 5000}, {7, 4.017, 4000, 5000},
    {8, 6, 0, 0},           {9, 5, 0, 0}};

INSTANTIATE_TEST_SUITE_P(Levels, ClosingTable, ::testing::ValuesIn(kClosings));

TEST_F(GameplayTest, TheClosingSequenceShowsTheEndTextAndTakesTheControlsAway) {
    play_and_skip(4);
    ui().OpenEndCutCam();
    EXPECT_EQ(effectCount("LevelSuccessClip"), 1);
    EXPECT_EQ(ui().ObjectiveText->text, "Level 4 done");
    EXPECT_TRUE(on("Canvas/ObjectivePanel"));
    EXPECT_FALSE(on("Canvas/ObjectivePanel/SkipBtn"));
    EXPECT_FALSE(on("TimeHandler"));
    EXPECT_TRUE(on("Levels/Level4/End4"));
    EXPECT_FALSE(on("Canvas/MainPanel"));
    EXPECT_FALSE(ui().MobileControlCanvas->enabled());
    EXPECT_FALSE(on("Player"));

    // Level 4 waits 4.9 s, so 5 s is just past the opening of the win panel.
    seconds(5);
    EXPECT_FALSE(on("Canvas/ObjectivePanel"));
    EXPECT_TRUE(on("Canvas/WinPanel"));
    EXPECT_FALSE(ui().MiniMap->enabled());
    // Won: recorded, mirrored in the preference, and saved with the score.
    EXPECT_EQ(record().LevelCompleted, 5);
    // Levels are numbered from 0 and this value is one past the level won, so winning level 4
    // stores 5.
    EXPECT_EQ(world->prefs().getInt("LevelReached"), 5);
    // The search needs both keys side by side in this order. The closing comma stops a total of
    // 4000 from matching the start of 40001.
    EXPECT_NE(savedRecord().find("\"LevelCompleted\":5,\"TotalScores\":" +
                                 std::to_string(record().TotalScores) + ","),
              std::string::npos)
        << savedRecord();
}

struct WinCase {
    int completedBefore;
    int won;
    int completedAfter;
    int levelReached;  // 0: not written
};

class WinLevelTable : public GameplayTest, public ::testing::WithParamInterface<WinCase> {};

// The result is the larger of the old value and the won level plus one. Winning level 1 with 2
// completed changes nothing and writes no preference, while winning level 3 with 0 completed goes
// straight to 4.
TEST_P(WinLevelTable, RaisesLevelCompletedOnlyToOnePastTheLevelWon) {
    const WinCase& c = GetParam();
    play(0, [&](game::GameData& d) { d.LevelCompleted = c.completedBefore; });
    // Level 0 is the one running, so the number passed in decides the result, not the level being
    // played.
    director().winLevel(c.won);
    EXPECT_EQ(record().LevelCompleted, c.completedAfter);
    EXPECT_EQ(world->prefs().getInt("LevelReached"), c.levelReached);
}

INSTANTIATE_TEST_SUITE_P(Cases, WinLevelTable,
                         ::testing::Values(WinCase{2, 2, 3, 3}, WinCase{2, 1, 2, 0},
                                           WinCase{5, 2, 5, 0}, WinCase{5, 5, 6, 6},
                                           WinCase{0, 3, 4, 4}));

TEST_F(GameplayTest, TwentyThreePiecesNeverEndTheLevelTheTwentyFourthDoesAtTheNextCheck) {
    play_and_skip(2);
    director().Counter = 23;
    seconds(5.1);  // the first check
    EXPECT_EQ(effectCount("LevelSuccessClip"), 0);
    // Reaching 24 ends nothing by itself: 5.1 s plus 4.8 s is 9.9 s, still before the next check.
    director().Counter = 24;
    seconds(4.8);
    EXPECT_EQ(effectCount("LevelSuccessClip"), 0);
    seconds(0.2);  // the check at 10 s
    EXPECT_EQ(effectCount("LevelSuccessClip"), 1);
    EXPECT_TRUE(on("Canvas/ObjectivePanel"));
}

TEST_F(GameplayTest, TheGarbageCheckRepeatsTheClosingButTheWinPanelOpensOnce) {
    play_and_skip(2);
    director().Counter = 24;
    seconds(5.1);  // the first closing starts at 5 s and waits 8.183 s
    seconds(5);    // the check at 10 s starts a second one
    EXPECT_EQ(effectCount("LevelSuccessClip"), 2);
    // This brings the time to 13.3 s, past the first closing's end at 5 + 8.183 s but before
    // 18.183 s, when the second would end.
    seconds(3.2);  // the first ends at 13.18 s
    ASSERT_TRUE(on("Canvas/WinPanel"));
    int score = std::stoi(ui().WinScore->text);
    EXPECT_EQ(record().TotalScores, score);
    // The second sequence was stopped with the first's end; nothing more happens.
    seconds(30);
    EXPECT_EQ(record().TotalScores, score);
    EXPECT_EQ(effectCount("LevelSuccessClip"), 2);
    // This line would show that a second sequence had run to its end and been turned away; its
    // absence shows that it never got that far.
    EXPECT_FALSE(logged("The level has ended already: the win panel is not opened again"));
}

TEST_F(GameplayTest, NextFromLevelThreeLoadsTheGameplaySceneAtLevelFour) {
    play_and_skip(3);
    ui().OpenEndCutCam();
    // Level 3 waits 8.633 s before its panel opens.
    seconds(9);
    ASSERT_TRUE(on("Canvas/WinPanel"));
    ui().Next();
    EXPECT_EQ(effectCount("GenericButtonClip"), 2);  // the skip and Next
    EXPECT_EQ(game::GameManager::instance->Level, 4);
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);
    EXPECT_EQ(world->activeSceneName(), "GamePlay");
    // The scene name changes within Next itself, but the new level's texts are read only after a
    // frame has run there.
    frames(1);
    EXPECT_EQ(ui().ObjectiveText->text, "Objective of level 4");
    EXPECT_FALSE(on("Canvas/WinPanel"));
}

TEST_F(GameplayTest, NextAfterTheLastLevelGoesBackToTheMainMenu) {
    play_and_skip(9);
    ui().Next();
    // The level stays at 9 instead of stepping to 10, which does not exist.
    EXPECT_EQ(game::GameManager::instance->Level, 9);
    EXPECT_EQ(world->activeSceneName(), "MainMenu");
    EXPECT_TRUE(logged("Level 9 is the last level: back to the main menu"));
}

// Two ways out are tried in one run: Restart from the pause panel keeps level 5, then MainMenu
// from the info panel leaves the game scene.
TEST_F(GameplayTest, RestartAndMainMenuResetTheTimeScale) {
    play_and_skip(5);
    ui().OpenPausePanel();
    ui().Restart();
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);
    EXPECT_EQ(game::GameManager::instance->Level, 5);
    EXPECT_EQ(world->activeSceneName(), "GamePlay");
    frames(1);
    ui().OpenInfoPanel();
    ui().MainMenu();
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);
    EXPECT_EQ(world->activeSceneName(), "MainMenu");
}

}  // namespace
}  // namespace gameplay_test
