/*
 * Tweens its object's scale to 1 over Seconds, first killing the object's running tweens so that a
 * shrink still under way can't work against it.
 */
#include "game/online/panel_pop_in.h"

#include "engine/core/world.h"

namespace game {

void PanelPopIn::PopIn() {
    engine::GameObject& o = gameObject();
    world().tweens().killAll(o);
    if (o.transform().localScale() == engine::Vec3{1, 1, 1}) return;
    world().tweens().scale(o, engine::Vec3{1, 1, 1}, Seconds).setEase(engine::Ease::OutBack);
}

void PanelPopIn::describe(engine::TypeBuilder<PanelPopIn>& t) {
    t.field("Seconds", &PanelPopIn::Seconds).op("PopIn", &PanelPopIn::PopIn);
}

}  // namespace game
