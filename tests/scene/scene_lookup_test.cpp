// Things are found by name: a bought item's world object shares its name with its shop
// button, and the world object must be the one found, even while the shop shows its button.
#include <gtest/gtest.h>

#include "game/gameplay/ui_manager.h"
#include "tests/scene/scene_fixture.h"

using scene_test::ShippedScene;

TEST(SceneLookup, WorldObjectsAreFoundBeforeShopButtonsOfTheSameName) {
    ShippedScene s;
    ASSERT_TRUE(s.world->loadScene("GamePlay")) << s.world->lastSceneError();
    engine::World& w = *s.world;
    // Every shop panel and tab showing, as after a player opened them all.
    for (const char* panel : {"Canvas/OnlinePanel", "Canvas/PaintPanel", "Canvas/PawnPanel"})
        w.findByPath(panel)->setActive(true);
    auto& ui = *game::UIManager::instance;
    for (const auto& tab : ui.OnlineStorePanels)
        tab->setActive(true);
    const struct {
        const char* name;
        const char* worldPath;
    } items[] = {
        {"PC_1", "Town/Cafe/Interior/PC_1"},
        {"Gaming_Consoles_5", "Town/Cafe/Interior/Gaming_Consoles_5"},
        {"CCTV_3", "Town/Cafe/Interior/CCTV_3"},
        {"Painting4", "Town/Cafe/Interior/Painting4"},
        {"X8", "Car/X8"},  // the car's holder: a purchase switches on its first child
        {"HeatC11", "Car/HeatC11"},
        {"My", "Town/Cafe/Interior/OwnerDesk/My"},
        {"Logo1", "Town/Cafe/Interior/Logo1"},
    };
    for (const auto& i : items) {
        engine::GameObject* found = w.find(i.name);
        ASSERT_NE(found, nullptr) << i.name;
        EXPECT_EQ(found->path(), i.worldPath);
    }
}
