/*
 * Makes one door leaf follow another: each late update copies the leader's tag, and the leaf turns
 * only when the leader's open state changes.
 */
#include "game/cafe/paired_door_leaf.h"

#include "engine/core/game_object.h"
#include "game/gameplay/interact.h"

namespace game {

void PairedDoorLeaf::awake() {
    shut_ = transform().localRotation();
}

void PairedDoorLeaf::lateUpdate(float) {
    engine::GameObject* lead = leader.get();
    if (!lead) return;
    if (gameObject().tag() != lead->tag()) gameObject().setTag(lead->tag());
    bool open = !doorIsShut(lead->transform().localRotation());
    if (open == open_) return;
    open_ = open;
    // Both cases start from shut_, not the current rotation, so repeated openings never add up.
    transform().setLocalRotation(open ? engine::Quat::euler(engine::Vec3{0, openYaw, 0}) * shut_
                                      : shut_);
}

void PairedDoorLeaf::describe(engine::TypeBuilder<PairedDoorLeaf>& t) {
    t.field("leader", &PairedDoorLeaf::leader).field("openYaw", &PairedDoorLeaf::openYaw);
}

}  // namespace game
