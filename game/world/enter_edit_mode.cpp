/*
 * Passes the player's entry and exit to one helper that shows or hides the button's image.
 */
#include "game/world/enter_edit_mode.h"

#include "engine/physics/collider.h"
#include "engine/ui/button.h"
#include "game/gameplay/ui_manager.h"

namespace game {

void EnterEditMode::onTriggerEnter(engine::Collider& other) {
    if (other.gameObject().compareTag("Player")) showButton(true);
}

void EnterEditMode::onTriggerExit(engine::Collider& other) {
    if (other.gameObject().compareTag("Player")) showButton(false);
}

void EnterEditMode::showButton(bool on) {
    UIManager* ui = UIManager::instance.get();
    if (!ui || !ui->EnterEditMode) return;
    // Only the image is switched, not the button's object, and a button without a graphic is left
    // alone.
    if (engine::Graphic* image = ui->EnterEditMode->graphic()) image->setEnabled(on);
}

void EnterEditMode::describe(engine::TypeBuilder<EnterEditMode>&) {}

}  // namespace game
