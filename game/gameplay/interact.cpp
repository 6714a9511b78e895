/*
 * Turns one press of the interact button into an action on whatever the look ray hits. Interaction
 * compares the hit object's name with the names that work in every level and passes the rest to
 * dispatchByLevel, which depends on the current level. Whichever branch ran, the hit object then
 * goes to gesture. The UI manager and the director are looked up on each press, and either may be
 * absent.
 */
#include "game/gameplay/interact.h"

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "game/cafe/paired_door_leaf.h"
#include "game/gameplay/game_play_handler.h"
#include "game/gameplay/look_ray.h"
#include "game/gameplay/scene_links.h"
#include "game/gameplay/ui_manager.h"

namespace game {

bool doorIsShut(const engine::Quat& localRotation) {
    // The inner fabs makes y = -0.7071068 count as shut too, while y = 0 misses by about 0.707 and
    // counts as open.
    return std::fabs(std::fabs(localRotation.y) - kDoorShutY) < 1e-4f;
}

void Interact::Interaction() {
    auto hit = castLookRay(world());
    if (!hit) return;
    engine::GameObject& target = *hit->object;
    const std::string name = target.name();  // a copy: the sign board renames itself
    UIManager* ui = UIManager::instance.get();
    GamePlayHandler* director = GamePlayHandler::instance.get();

    auto* pair = target.getComponent<PairedDoorLeaf>();
    if (name == "Door" || pair) {
        links::playEffect(world(), &AudioClipsSource::DoorOpenCLose);
        // Turn the object that owns the collider, since the hit object may be the rigid body's,
        // higher up.
        engine::GameObject* leaf = &hit->collider->gameObject();
        // A double door's second leaf follows the first: turning the first turns both.
        if (pair && pair->leader) leaf = pair->leader.get();
        engine::Transform& door = leaf->transform();
        // Any rotation outside the shut tolerance counts as open, so a door left part way goes to
        // yaw 0 first.
        float yaw = doorIsShut(door.localRotation()) ? kDoorOpenYaw : kDoorShutYaw;
        door.setEulerAngles(engine::Vec3{kDoorPitch, yaw, kDoorRoll});
    } else if (name == "Painter") {
        if (ui) ui->OpenPaintPanel();
    } else if (name == "Artist") {
        if (ui) ui->OpenPawnPanel();
    } else if (name == "Carade" || name == "X8" || name == "HeatC11") {
        if (director && director->isDriving()) {
            director->refuseWhileDriving(name);  // CurrentCar still names the car driven
        } else if (director) {
            director->CurrentCar = name;
            director->ShiftControlsFpsToCar(name);
        }
    } else if (name == "My Keyboard") {
        if (ui) ui->OpenOnlinePanel();
    } else if (name == "Sign Board Open") {
        // The new name sends the next press to the other branch, whose opposite half turn undoes
        // this one.
        target.setName("Sign Board Close");
        target.transform().rotate(engine::Vec3{0, -180, 0}, engine::Space::Self);
        if (ui) ui->OpenSureQuit();
        if (director) director->CafeIsOpen = false;
    } else if (name == "Sign Board Close") {
        target.setName("Sign Board Open");
        target.transform().rotate(engine::Vec3{0, 180, 0}, engine::Space::Self);
        if (director) director->CafeIsOpen = true;
    } else {
        // The result is dropped, so an unmatched object still gets its gesture.
        dispatchByLevel(target);
    }
    gesture(target);
}

void Interact::gesture(engine::GameObject& spokenTo) {
    // People answer with a gesture; the animator hands back to its default state.
    for (engine::GameObject* o = &spokenTo; o; o = o->parent())
        if (auto* a = o->getComponent<engine::Animator>()) {
            // The nearest animator ends the climb even without a "talk" state; those further up
            // are not tried.
            if (a->hasState("talk")) a->Play("talk");
            return;
        }
}

// True means the name matched this level, even if the panel or director was missing.
bool Interact::dispatchByLevel(engine::GameObject& hit) {
    UIManager* ui = UIManager::instance.get();
    GamePlayHandler* director = GamePlayHandler::instance.get();
    const std::string& name = hit.name();
    switch (links::currentLevel()) {
        case 0:
            if (name != "Dealer") return false;
            if (director) links::setActive(director->TimeHandler, false);
            if (ui) ui->OpenLevel0Panel();
            return true;
        case 2:
            if (name != "Broom") return false;
            // The broom in the world disappears and the player's child at index 1 appears instead,
            // so the order of the player's children matters.
            hit.setActive(false);
            if (director && director->Player)
                if (engine::GameObject* held = director->Player->child(1)) held->setActive(true);
            return true;
        case 4:
            if (name != "Shop Keeper") return false;
            if (ui) ui->OpenLevel4Panel();
            return true;
        case 7:
            if (name != "Designer") return false;
            if (ui) ui->OpenLevel7Panel();
            return true;
        default:
            return false;
    }
}

void Interact::describe(engine::TypeBuilder<Interact>& t) {
    t.op("Interaction", &Interact::Interaction);
}

}  // namespace game
