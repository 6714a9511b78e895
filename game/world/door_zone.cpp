/*
 * Runs a door transition in two halves joined by a delayed call. The entry half checks that there
 * is a director and a destination before it changes anything, then hands the player over and
 * schedules `Fade`. The second half lets the subclass act through arrivalStep and leadsInside.
 */
#include "game/world/door_zone.h"

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "game/gameplay/game_play_handler.h"
#include "game/gameplay/ui_manager.h"

namespace game {

void DoorZone::onTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    GamePlayHandler* director = GamePlayHandler::instance.get();
    if (!director) {
        world().log().warning("Door zone '" + gameObject().name() +
                              "' was entered with no level director in the scene");
        return;
    }
    if (!NewPlayerPos) {
        // Freezing the player with nowhere to go would leave them in the zone, and every
        // fade would start the next one.
        world().log().warning("Door zone '" + gameObject().name() +
                              "' has no NewPlayerPos: the player stays where they are");
        return;
    }
    director->OnEnteringBuilding(director->Player.get(), NewPlayerPos.get());
    // The string is the name under which `describe` registers the method, so the two must stay the
    // same.
    invoke("Fade", kDoorFadeSeconds);
}

void DoorZone::Fade() {
    arrivalStep();
    // Looked up afresh after the delay, and done before the UI check so that a scene without a
    // UIManager still gives the controls back.
    if (GamePlayHandler* director = GamePlayHandler::instance.get())
        director->PlayerControlsOnOff(true);
    UIManager* ui = UIManager::instance.get();
    if (!ui) return;
    if (ui->FadeInImage) ui->FadeInImage->gameObject().setActive(false);
    if (ui->MiniMap) ui->MiniMap->setEnabled(!leadsInside());
}

void DoorZone::describe(engine::TypeBuilder<DoorZone>& t) {
    t.field("NewPlayerPos", &DoorZone::NewPlayerPos).op("Fade", &DoorZone::Fade);
}

}  // namespace game
