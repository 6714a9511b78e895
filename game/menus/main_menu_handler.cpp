#include "game/menus/main_menu_handler.h"

#include "engine/core/world.h"
#include "game/state/game_manager.h"

namespace game {

void MainMenuHandler::awake() {
    if (!instance) instance = this;
}

void MainMenuHandler::onDestroy() {
    if (instance.get() == this) instance.reset();
}

void MainMenuHandler::OnWatchVideoSuccessfully() {
    world().time().setTimeScale(1);
    if (MainPanel) MainPanel->setActive(true);
    AddCash(world().random().range(1000, 2000));
}

void MainMenuHandler::AddCash(int amount) {
    if (!CashText) return;
    engine::World& w = world();
    w.tweens()
        .scale(*CashText, engine::Vec3{1.5f, 1.5f, 1.5f}, 0.6f)
        .setEase(engine::Ease::OutBounce)
        .onComplete([this, amount] {
            GameData* record = GameManager::instance ? GameManager::instance->Gdata.get() : nullptr;
            if (record) record->Cash += amount;
            if (CashText)
                world()
                    .tweens()
                    .scale(*CashText, engine::Vec3{1, 1, 1}, 0.6f)
                    .setEase(engine::Ease::InBounce);
        });
}

void MainMenuHandler::EnableWatchVideoButton() {}

void MainMenuHandler::describe(engine::TypeBuilder<MainMenuHandler>& t) {
    t.field("Gdata", &MainMenuHandler::Gdata)
        .field("MainPanel", &MainMenuHandler::MainPanel)
        .field("CashText", &MainMenuHandler::CashText)
        .op("OnWatchVideoSuccessfully", &MainMenuHandler::OnWatchVideoSuccessfully)
        .op("AddCash", &MainMenuHandler::AddCash)
        .statics("instance", [] { return instance; });
}

}  // namespace game
