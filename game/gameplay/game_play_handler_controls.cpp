// The director's half that moves the player between walking and driving, takes the walking
// controls away and gives them back, and places the character when it enters a building.
#include "engine/core/world.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/first_person_controller.h"
#include "engine/physics/vehicle_controller.h"
#include "engine/render/minimap.h"
#include "engine/ui/canvas.h"
#include "game/gameplay/game_play_handler.h"
#include "game/gameplay/scene_links.h"
#include "game/gameplay/ui_manager.h"

namespace game {

// Getting out is refused above this speed (the vehicle's km/h): the player slows down first.
static constexpr float kMaxSpeedToGetOut = 1.0f;

// Gives the first object of that name that carries a vehicle controller, or null when none does. A
// disabled controller counts as well: a car being entered is looked up here before its controller
// is switched on.
engine::VehicleController* GamePlayHandler::findCar(const std::string& name) {
    // A car's container and its drivable body share the car's name; the body is the one that
    // carries the vehicle controller.
    for (engine::GameObject* o : world().findAllNamed(name, false))
        if (auto* vc = o->getComponent<engine::VehicleController>()) return vc;
    return nullptr;
}

void GamePlayHandler::followWithMinimap(engine::GameObject* target) {
    if (auto* map = world().findComponent<engine::Minimap>(true)) map->setTarget(target);
}

// No flag is kept: driving means that some active object under Car has an enabled vehicle
// controller. A controller left enabled on a parked car would therefore block getting into any
// other. Without a Car container the answer is false.
bool GamePlayHandler::isDriving() const {
    bool driving = false;
    if (Car)
        Car->visit(
            [&](engine::GameObject& o) {
                if (auto* vc = o.getComponent<engine::VehicleController>())
                    driving = driving || vc->enabled();
            },
            false);
    return driving;
}

void GamePlayHandler::refuseWhileDriving(const std::string& car) {
    world().log().info("Already driving the " + CurrentCar + ": get out before getting into the " +
                       car);
}

// CurrentCar is not written here, yet GetOutCar finds the car by it, so the caller has to keep
// that name equal to car or the player cannot get out again.
void GamePlayHandler::ShiftControlsFpsToCar(std::string car) {
    if (isDriving()) return refuseWhileDriving(car);
    // A successful exit leaves this false. Without the reset, the next exit could be refused with
    // "Not Enough Space" although the spot is clear.
    CanGetOut = true;
    engine::VehicleController* vc = findCar(car);
    if (!vc) {
        // Nothing to drive: leave the player on foot rather than without controls.
        world().log().warning("No drivable car named '" + car + "' in the scene");
        return;
    }
    // Both refusals lie above this line, so a failed call leaves the player walking with the
    // screen controls untouched.
    vc->setEnabled(true);
    vc->StartEngine();
    UIManager* ui = UIManager::instance.get();
    if (ui) {
        links::setActive(ui->CarCamera, true);
        if (ui->CarCanvas) ui->CarCanvas->gameObject().setActive(true);
    }
    links::setActive(Player, false);
    followWithMinimap(&vc->gameObject());
    if (ui) {
        if (ui->MobileControlCanvas) ui->MobileControlCanvas->setEnabled(false);
        ui->CarIndicatorsOnOff(false);
        // Nothing is aimed at from the driver's seat.
        if (ui->CrossHair) ui->CrossHair->setEnabled(false);
    }
}

// The scene hierarchy is read by position: below the object named CurrentCar, child 0 is the body
// with the vehicle controller, and child 3 of that body is the point to get out at. Reordering
// those children breaks getting out.
void GamePlayHandler::GetOutCar() {
    if (!Car) return;
    // Collected first: getting out switches objects on and off.
    std::vector<engine::Ref<engine::GameObject>> candidates;
    Car->visit(
        [&](engine::GameObject& o) {
            // The body shares the container's name and is visited too; it drops out unless its own
            // first child carries an enabled controller.
            if (o.name() != CurrentCar) return;
            engine::GameObject* body = o.child(0);
            if (!body) return;
            auto* vc = body->getComponent<engine::VehicleController>();
            if (vc && vc->enabled()) candidates.emplace_back(&o);
        },
        false);
    for (const auto& o : candidates) {
        if (!o) continue;
        engine::GameObject* body = o->child(0);
        engine::GameObject* outpos = body ? body->child(3) : nullptr;
        if (!outpos) {
            world().log().warning("Car '" + CurrentCar + "' has no point to get out at");
            continue;
        }
        ShiftControlsCarToFps(CurrentCar, outpos);
    }
}

void GamePlayHandler::ShiftControlsCarToFps(const std::string& car, engine::GameObject* outpos) {
    if (!CanGetOut) {
        world().log().info("Not Enough Space");
        return;
    }
    engine::VehicleController* vc = findCar(car);
    // Exactly 1.0 still passes, while 1.5 is refused. When no controller is found there is no
    // speed to test, and the player is let out.
    if (vc && vc->CurrentSpeed() > kMaxSpeedToGetOut) {
        world().log().info("Slow Car");
        return;
    }
    // Refuses a further exit until ShiftControlsFpsToCar sets it again, so a second candidate in
    // GetOutCar's loop cannot move the player twice.
    CanGetOut = false;
    // Done while the character is still switched off, so it reappears beside the car and not where
    // it got in.
    if (Player && outpos) Player->transform().setPosition(outpos->transform().position());
    if (vc) {
        vc->ToggleEngine();
        vc->setEnabled(false);
    }
    UIManager* ui = UIManager::instance.get();
    if (ui) {
        links::setActive(ui->CarCamera, false);
        if (ui->CarCanvas) ui->CarCanvas->gameObject().setActive(false);
        if (ui->MobileControlCanvas) ui->MobileControlCanvas->setEnabled(true);
    }
    links::setActive(Player, true);
    followWithMinimap(Player.get());
    if (ui) {
        ui->CarIndicatorsOnOff(true);
        if (ui->CrossHair) ui->CrossHair->setEnabled(true);
    }
}

// Only the two controller components are switched, so the character stays active in the scene;
// driving, in contrast, deactivates the whole Player object.
void GamePlayHandler::PlayerControlsOnOff(bool status) {
    if (Player) {
        if (auto* body = Player->getComponent<engine::CharacterController>())
            body->setEnabled(status);
        if (auto* fps = Player->getComponent<engine::FirstPersonController>())
            fps->setEnabled(status);
    }
    if (UIManager* ui = UIManager::instance.get()) ui->MainAndMobileOnOff(status);
}

void GamePlayHandler::OnEnteringBuilding(engine::GameObject* other,
                                         engine::GameObject* NewPlayerPos) {
    // Runs before the arguments are tested: even when nothing can be moved, the controls are off
    // and the fade is up. They stay off until PlayerControlsOnOff(true) is called.
    PlayerControlsOnOff(false);
    if (UIManager* ui = UIManager::instance.get())
        if (ui->FadeInImage) ui->FadeInImage->gameObject().setActive(true);
    if (!other || !NewPlayerPos) return;
    const engine::Transform& target = NewPlayerPos->transform();
    other->transform().setPositionAndRotation(target.position(), target.rotation());
    // The head keeps a rotation of its own, so turning only the body could leave the view tilted
    // as it was before entering.
    if (engine::GameObject* head = other->child(0))
        head->transform().setRotation(target.rotation());
}

}  // namespace game
