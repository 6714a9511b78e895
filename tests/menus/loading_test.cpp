// The loading screen: its tip, its wait, the percentage, and a game that will not load.
#include <gtest/gtest.h>

#include "engine/ui/graphic.h"
#include "game/menus/loading_handler.h"
#include "game/menus/percent_text.h"
#include "game/state/game_manager.h"
#include "tests/menus/menu_world.h"
#include "tests/support/test_world.h"

namespace {

using menutest::MenuWorld;

// Checks the percentage text by itself, then the loading scene inside a running game. The scene
// picks a tip, waits about three seconds and loads the game scene, keeping the level chosen
// beforehand. The last test builds a small set of assets with a game scene that cannot be built,
// and expects the loader to report it and return to the menu.
TEST(LoadingPercent, ReachesOneHundredWhenOnlyActivationIsLeft) {
    struct Case {
        float progress;
        const char* text;
    };
    // Progress is divided by 0.9, the value at which loading is done and only activation remains,
    // and held between 0 and 1. So 0.45 shows 50%, while 1.0 stays at 100% and -0.2 at 0%. The
    // long decimals are the float results in seven digits.
    for (Case c :
         {Case{0, "0%"}, Case{0.45f, "50%"}, Case{0.5f, "55.55556%"}, Case{0.3f, "33.33334%"},
          Case{0.9f, "100%"}, Case{1.0f, "100%"}, Case{-0.2f, "0%"}})
        EXPECT_EQ(game::loadingPercent(c.progress), c.text) << c.progress;
}

TEST(Loading, ShowsATipWaitsThreeSecondsThenLoadsTheGame) {
    MenuWorld w;
    // The level is chosen before the scene change and checked again at the end, because it has to
    // survive both loads.
    game::GameManager::instance->Level = 1;
    game::GameManager::instance->ChangeScene("Loading");
    w.frames(1);
    ASSERT_EQ(w.scene(), "Loading");
    auto* handler = w.world->findComponent<game::LoadingHandler>();
    ASSERT_NE(handler, nullptr);
    ASSERT_GE(handler->s.size(), 5u);
    const std::string& hint = w.get<engine::Text>("Canvas/HintBox/Hint")->text;
    // Any of the tips may be shown, so the test asks only that the text is one of them.
    EXPECT_NE(std::find(handler->s.begin(), handler->s.end(), hint), handler->s.end());
    EXPECT_EQ(w.get<engine::Text>("Canvas/Progress")->text, "0%");
    w.seconds(3);
    EXPECT_EQ(w.scene(), "Loading") << "at least 3 s of tips";
    w.seconds(1);
    EXPECT_EQ(w.scene(), "GamePlay");
    EXPECT_EQ(game::GameManager::instance->Level, 1);
}

TEST(Loading, AGameThatWillNotLoadGoesBackToTheMenu) {
    testing_support::TempDir dir;
    // The four scenes form the whole path: Boot goes straight to Loading, Loading tries GamePlay,
    // and MainMenu is where it falls back to.
    dir.write("data/GameData.json", R"({"name": "GameData"})");
    dir.write("scenes/Boot.json", R"({"objects": [
        {"name": "GM", "components": [{"type": "GameManager", "Gdata": "data/GameData.json"}]},
        {"name": "Boot", "components": [{"type": "BootLoader", "FirstScene": "Loading"}]}]})");
    dir.write("scenes/Loading.json", R"({"objects": [
        {"name": "L", "components": [{"type": "LoadingHandler", "s": ["tip"]}]}]})");
    // The scene file is valid JSON, but it names a component type that does not exist, so the
    // failure comes while the scene is being built.
    dir.write("scenes/GamePlay.json",
              R"({"objects": [{"name": "G", "components": [{"type": "Nope"}]}]})");
    dir.write("scenes/MainMenu.json", R"({"objects": [{"name": "Menu"}]})");
    MenuWorld::Options o;
    o.assets = dir.path();
    MenuWorld w(o);
    ASSERT_EQ(w.scene(), "Loading");
    // The wait for the tips must be over before the load is tried.
    w.seconds(3.2);
    EXPECT_EQ(w.scene(), "MainMenu");
    bool reported = false;
    for (const auto& l : w.world->log().linesSince(0))
        reported |= l.text.rfind("The game could not be loaded: ", 0) == 0;
    // Only the start of the line is compared, since the reason after it depends on the failure.
    EXPECT_TRUE(reported);
}

}  // namespace
