/*
 * Switches one Target object on or off and does nothing without a Target; describe registers the
 * field and both operations.
 */
#include "game/menus/panel_switch.h"

#include "engine/core/game_object.h"

namespace game {

void PanelSwitch::Show() {
    if (Target) Target->setActive(true);
}

void PanelSwitch::Hide() {
    if (Target) Target->setActive(false);
}

void PanelSwitch::describe(engine::TypeBuilder<PanelSwitch>& t) {
    t.field("Target", &PanelSwitch::Target)
        .op("Show", &PanelSwitch::Show)
        .op("Hide", &PanelSwitch::Hide);
}

}  // namespace game
