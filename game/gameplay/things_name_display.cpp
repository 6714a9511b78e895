/*
 * Looks along the shared ray once per update and writes the result straight into the UI manager's
 * label, button and crosshair. The component holds no state of its own: what those widgets last
 * showed is the state.
 */
#include "game/gameplay/things_name_display.h"

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "game/gameplay/look_ray.h"
#include "game/gameplay/ui_manager.h"

namespace game {

namespace {

// The button's image alone is toggled; its object stays active.
void showInteractButton(UIManager& ui, bool on) {
    if (!ui.InteractButton) return;
    if (engine::Graphic* image = ui.InteractButton->graphic()) image->setEnabled(on);
}

void setCrossHair(UIManager& ui, engine::Color c) {
    if (ui.CrossHair) ui.CrossHair->color = c;
}

}  // namespace

void ThingsNameDisplay::update(float) {
    UIManager* ui = UIManager::instance.get();
    if (!ui) return;
    auto hit = castLookRay(world());
    int named = world().project().layer("ThingToDisplay");
    // A negative layer index is never taken as a match, so nothing is named then.
    if (hit && named >= 0 && hit->object->layer() == named) {
        if (ui->ThingsNameText) ui->ThingsNameText->text = hit->object->name();
        if (hit->object->compareTag("Interactable")) {
            showInteractButton(*ui, true);
            setCrossHair(*ui, engine::Color::red());
        }
        return;
    }
    if (ui->ThingsNameText) ui->ThingsNameText->text.clear();
    showInteractButton(*ui, false);
    setCrossHair(*ui, engine::Color::white());
}

void ThingsNameDisplay::describe(engine::TypeBuilder<ThingsNameDisplay>&) {}

}  // namespace game
