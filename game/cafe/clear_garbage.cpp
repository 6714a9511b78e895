#include "game/cafe/clear_garbage.h"

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "game/gameplay/game_play_handler.h"
#include "game/gameplay/ui_manager.h"

namespace game {

void ClearGarbage::onTriggerEnter(engine::Collider& other) {
    // Two of the broom's colliders can arrive in the same physics step: the first sweeps.
    if (!gameObject().activeInHierarchy()) return;
    if (other.gameObject().name() != "Broom") return;
    if (GamePlayHandler* director = GamePlayHandler::instance.get()) ++director->Counter;
    if (UIManager* ui = UIManager::instance.get()) ui->AddCash(kCashPerPiece);
    gameObject().setActive(false);
}

void ClearGarbage::describe(engine::TypeBuilder<ClearGarbage>&) {}

}  // namespace game
