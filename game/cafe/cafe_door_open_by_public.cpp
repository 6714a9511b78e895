/*
 * Answers a customer entering the trigger with the door sound and then a turn of the director's
 * door to a fixed open angle. The angle is absolute, so another customer leaves an open door as it
 * is, though the sound plays again.
 */
#include "game/cafe/cafe_door_open_by_public.h"

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "game/gameplay/game_play_handler.h"
#include "game/gameplay/interact.h"
#include "game/gameplay/scene_links.h"

namespace game {

void CafeDoorOpenByPublic::onTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().compareTag("Customer")) return;
    links::playEffect(world(), &AudioClipsSource::DoorOpenCLose);
    GamePlayHandler* director = GamePlayHandler::instance.get();
    if (director && director->CafeDoor)
        director->CafeDoor->transform().setEulerAngles(
            engine::Vec3{kDoorPitch, kDoorOpenYaw, kDoorRoll});
}

void CafeDoorOpenByPublic::describe(engine::TypeBuilder<CafeDoorOpenByPublic>&) {}

}  // namespace game
