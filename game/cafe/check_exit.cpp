#include "game/cafe/check_exit.h"

#include "game/gameplay/game_play_handler.h"

namespace game {

void CheckExit::onTriggerStay(engine::Collider&) {
    if (GamePlayHandler* director = GamePlayHandler::instance.get()) director->CanGetOut = false;
}

void CheckExit::onTriggerExit(engine::Collider&) {
    // Whatever is still inside blocks again at the next physics step.
    if (GamePlayHandler* director = GamePlayHandler::instance.get()) director->CanGetOut = true;
}

void CheckExit::describe(engine::TypeBuilder<CheckExit>&) {}

}  // namespace game
