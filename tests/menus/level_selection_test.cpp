// Level selection on its real scene: completed, open and locked levels, and the choices.
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "game/state/game_manager.h"
#include "tests/menus/menu_world.h"

namespace {

using menutest::MenuWorld;

// Opens the level selection scene with a chosen number of completed levels and checks how the ten
// level buttons look and what a tap on them does. withCompleted prepares the record before launch,
// toLevelSelection changes to the scene, and taps then go through the real controls, so a lock
// lying over a button takes the touch. Button names count from 1 while GameManager's Level counts
// from 0, so tapping Level3 selects level 2.
std::string level(int n) {
    return "Canvas/Levels/Level" + std::to_string(n);
}

// FirstTime is set so that the launch skips the intro. The count is captured by value because the
// record function runs after this one has returned.
MenuWorld::Options withCompleted(int completed) {
    MenuWorld::Options o;
    o.prefs = [](engine::Preferences& p) { p.setInt("FirstTime", 1); };
    o.record = [completed](game::GameData& r) { r.LevelCompleted = completed; };
    return o;
}

// The assertion leaves only this helper when it fails, so the calling test carries on and its
// later checks fail too. A fatal assertion also needs the function to return void.
void toLevelSelection(MenuWorld& w) {
    game::GameManager::instance->ChangeScene("Level");
    w.frames(1);
    ASSERT_EQ(w.scene(), "Level");
}

TEST(LevelSelection, CompletedLevelsAreMarkedTheNextPulsesAndLaterOnesStayLocked) {
    // With 10 completed there is no next level to pulse, and 14 goes beyond the ten buttons;
    // neither may leave a lock showing.
    for (int completed : {0, 3, 10, 14}) {
        MenuWorld w(withCompleted(completed));
        toLevelSelection(w);
        // The preference follows the record's count unchanged, even for 14.
        EXPECT_EQ(w.world->prefs().getInt("LevelReached"), completed);
        w.seconds(1.5);
        for (int i = 0; i < 10; ++i) {
            std::string at = level(i + 1) + " with " + std::to_string(completed) + " completed";
            // With 3 completed, Level1 to Level3 are done, Level4 is next and Level5 onwards are
            // locked.
            bool done = i < completed, next = i == completed;
            EXPECT_EQ(w.active(level(i + 1) + "/Lock"), !done && !next) << at;
            EXPECT_EQ(w.active(level(i + 1) + "/Completed"), done) << at;
            // Every level button is authored interactable: a completed level can be played
            // again, and a locked one is behind its lock, which takes the touch.
            EXPECT_TRUE(w.get<engine::Button>(level(i + 1))->interactable) << at;
            // The pulse is read at one moment, 1.5 s in, when the next button must be visibly
            // smaller than its full size.
            float scale = w.at(level(i + 1))->transform().localScale().x;
            if (next)
                EXPECT_LT(scale, 0.99f) << at << ": the next level pulses";
            else
                EXPECT_FLOAT_EQ(scale, 1) << at;
        }
    }
}

TEST(LevelSelection, ALockedLevelOnlySoundsAndTheOpenOneLoadsTheGame) {
    MenuWorld w(withCompleted(2));
    toLevelSelection(w);
    // With 2 completed, Level3 is open and Level5 is locked. The path returned shows that the lock
    // on top took the tap, not the button under it.
    EXPECT_EQ(w.tap(level(5)), level(5) + "/Lock");
    EXPECT_EQ(w.scene(), "Level");
    EXPECT_EQ(w.audio().back(), "effects oneshot LockedButton");
    // The click changes the scene at once, between frames; the tap still names its control.
    EXPECT_EQ(w.tap(level(3)), level(3));
    EXPECT_EQ(w.scene(), "Loading");
    EXPECT_EQ(game::GameManager::instance->Level, 2);
}

TEST(LevelSelection, ACompletedLevelCanBePlayedAgainAndAllTenAfterWinningThemAll) {
    // Each pair holds the completed count and the button to tap. The last pair checks that the
    // tenth level can still be chosen when nothing is left to win.
    for (auto [completed, tapped] : {std::pair{3, 1}, std::pair{10, 1}, std::pair{10, 10}}) {
        MenuWorld w(withCompleted(completed));
        toLevelSelection(w);
        EXPECT_TRUE(w.active(level(tapped) + "/Completed"));
        EXPECT_EQ(w.tap(level(tapped)), level(tapped)) << completed << " completed";
        EXPECT_EQ(w.scene(), "Loading");
        EXPECT_EQ(game::GameManager::instance->Level, tapped - 1);
    }
}

TEST(LevelSelection, BackGoesToTheMainMenuWithAClick) {
    MenuWorld w(withCompleted(0));
    toLevelSelection(w);
    w.tap("Canvas/BackButton");
    w.frames(1);
    EXPECT_EQ(w.scene(), "MainMenu");
    // One more audio entry follows the click by the time the frame has run, so the click is last
    // but one.
    EXPECT_EQ(w.audio()[w.audio().size() - 2], "effects oneshot GenericButtonClip");
}

}  // namespace
