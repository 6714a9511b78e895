/*
 * Runs a level from its opening cut scene to its win panel. start rebuilds the player's purchases
 * from the record, switches on the level's objects and begins the opening wait. SkipStartCutCam
 * ends that wait, early or on time, and hands over to ActivePickableObj, which brings in the
 * player and, from level 2, the repeating CheckGarbage that can start EndCutCam. The steps share
 * the fields time, min and max, which the sequences overwrite, and each asks for the current level
 * anew.
 */
#include "game/gameplay/game_play_handler.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/vehicle_controller.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/canvas.h"
#include "game/ads/monetization_manager.h"
#include "game/gameplay/scene_links.h"
#include "game/gameplay/ui_manager.h"

namespace game {

namespace {

// Each of these in the owned-object list brings one customer to the open café.
constexpr std::array<std::string_view, 10> kCustomerSeats = {"PC_1",
                                                             "PC_2",
                                                             "PC_3",
                                                             "PC_4",
                                                             "PC_5",
                                                             "Gaming_Consoles_1",
                                                             "Gaming_Consoles_2",
                                                             "Gaming_Consoles_3",
                                                             "Gaming_Consoles_4",
                                                             "Gaming_Consoles_5"};

// Opening waits by level, seconds; they match the authored camera sequences.
constexpr std::array<float, 10> kOpeningWait = {10.0f, 6.283f, 10.3f, 5.083f, 7.083f,
                                                8.7f,  4.05f,  6.85f, 3.883f, 6.0f};

// When setsScores is false, EndCutCam does not read min and max, so the zeros in those rows are
// never used as scores.
struct Closing {
    float wait;
    bool setsScores;
    int32_t min, max;
};
// Closing waits and win score ranges by level. The business levels have no goal of their own
// and keep whatever range the fields hold.
constexpr std::array<Closing, 10> kClosing = {{{6.283f, true, 2000, 2500},
                                               {7.6f, true, 1500, 2000},
                                               {8.183f, true, 2000, 3000},
                                               {8.633f, true, 5000, 5500},
                                               {4.9f, true, 4000, 4500},
                                               {8.7f, true, 3700, 4200},
                                               {8.233f, true, 4000, 5000},
                                               {4.017f, true, 4000, 5000},
                                               {6.0f, false, 0, 0},
                                               {5.0f, false, 0, 0}}};

// Guards both ten-row tables; a level outside 0 to 9 leaves the sequences with whatever the field
// time holds.
bool inTable(int level) {
    return level >= 0 && level < 10;
}

}  // namespace

void GamePlayHandler::awake() {
    if (!instance) instance = this;
}

void GamePlayHandler::onDestroy() {
    // Only the holder clears the shared reference, so destroying a second handler leaves the first
    // one reachable.
    if (instance.get() == this) instance.reset();
}

GameData* GamePlayHandler::record() {
    return links::record(gdata);
}

const Levels* GamePlayHandler::levelEntry(int level) {
    if (level >= 0 && static_cast<size_t>(level) < GameLevel.size())
        return &GameLevel[static_cast<size_t>(level)];
    // Remembers just the last level reported, so repeated lookups of one missing level log a
    // single error.
    if (missingEntryLogged_ != level) {
        missingEntryLogged_ = level;
        world().log().error("The level table has no entry for level " + std::to_string(level) +
                            " (it has " + std::to_string(GameLevel.size()) + ")");
    }
    return nullptr;
}

const Levels* GamePlayHandler::currentLevelEntry() {
    return levelEntry(links::currentLevel());
}

// ---- level start ----------------------------------------------------------------------------

void GamePlayHandler::start() {
    GdataInitializeForGameObjects();

    if (MonetizationManager* ads = MonetizationManager::instance.get()) ads->HideBannerAd();

    // Adds one per matching entry to whatever the field already holds. PC_1, Gaming_Consoles_2 and
    // CCTV_1 together add 2, as cameras are not in the seat table.
    if (GameData* data = record())
        for (const std::string& name : data->GameObjects)
            if (std::find(kCustomerSeats.begin(), kCustomerSeats.end(), name) !=
                kCustomerSeats.end())
                ++TotalCustomersToActive;

    links::playMusic(world(), &AudioClipsSource::GamePlayClip);

    int level = links::currentLevel();
    // Later levels build on earlier ones: level 8 gets its own objects, the first object of level
    // 3, all of level 5's and the door sign.
    switchOnLevelObjects(level, false);
    if (level > 3) switchOnLevelObjects(3, true);
    if (level > 5) switchOnLevelObjects(5, false);
    if (level > 7) links::setActive(CafeDoorSign, true);

    if (const Levels* entry = levelEntry(level)) links::setActive(entry->StartCutCam, true);
    if (UIManager* ui = UIManager::instance.get()) ui->OpenObjective();
    startRoutine(StartCutCam());
}

void GamePlayHandler::switchOnLevelObjects(int level, bool firstOnly) {
    const Levels* entry = levelEntry(level);
    if (!entry) return;
    for (size_t i = 0; i < entry->ToActive.size(); ++i) {
        // Stops by position, not by success: if the first object is missing, none is switched on
        // in its place.
        if (firstOnly && i > 0) break;
        if (!entry->ToActive[i]) {
            world().log().warning("Level " + std::to_string(level) + ": object " +
                                  std::to_string(i) + " to switch on is missing");
            continue;
        }
        entry->ToActive[i]->setActive(true);
    }
}

void GamePlayHandler::GdataInitializeForGameObjects() {
    GameData* data = record();
    if (!data) {
        world().log().error("GamePlayHandler has no player record: nothing bought is rebuilt");
        return;
    }
    auto missing = [this](const std::string& list, const std::string& name) {
        world().log().warning("The record's " + list + " names '" + name +
                              "', which is not in the scene: skipped");
    };
    // Copies: the lists may not change under us, but the lookups run game code.
    std::vector<std::string> objects = data->GameObjects, cars = data->Cars,
                             paintings = data->Paintings;
    for (const std::string& name : objects) {
        engine::GameObject* g = links::findWorldObject(world(), name);
        if (!g) {
            missing("GameObjects", name);
            continue;
        }
        // Runs for every name found, cars included; the check below adds the step that only a
        // hidden car needs.
        FindObjects(g);
        // A bought car is its container's first child, hidden until bought. Without this it
        // would be gone again at the next level start, though it was paid for.
        engine::GameObject* first = g->child(0);
        if (first && !first->activeSelf() && first->getComponent<engine::VehicleController>())
            FindCarsOrPaintings(g);
    }
    // A stored name switches on only what its list is for: a car in the car container, or
    // a painting the painting shop sells or gives. Any other name (a cut-scene camera, say)
    // would otherwise stay switched on for good.
    for (const std::string& name : cars) {
        engine::GameObject* c = links::findWorldObject(world(), name);
        // An object that exists but is not a car in the container is reported and skipped like a
        // missing one.
        if (!c || !isCar(c))
            missing("Cars", name);
        else
            FindCarsOrPaintings(c);
    }
    for (const std::string& name : paintings) {
        // The name is checked before the search, so a name that is no painting is never looked up
        // in the scene.
        engine::GameObject* c =
            isPaintingName(name) ? links::findWorldObject(world(), name) : nullptr;
        if (!c)
            missing("Paintings", name);
        else
            FindCarsOrPaintings(c);
    }
}

// A car is a direct child of the Car container whose own first child has the vehicle controller; a
// null object or an unset container gives false.
bool GamePlayHandler::isCar(const engine::GameObject* g) const {
    engine::GameObject* first = g ? g->child(0) : nullptr;
    return g && Car && g->parent() == Car.get() && first &&
           first->getComponent<engine::VehicleController>();
}

// Shows one named object without going through the record, which it neither reads nor changes.
void GamePlayHandler::GdataInitializeForGameObjects(std::string s) {
    engine::GameObject* g = links::findWorldObject(world(), s);
    if (!g) {
        world().log().warning("No object named '" + s + "' in the scene to switch on");
        return;
    }
    FindObjects(g);
}

// Enables components on the direct children only: their active state, deeper descendants and the
// object itself are left as they are.
void GamePlayHandler::FindObjects(engine::GameObject* g) {
    if (!g) return;
    for (const auto& child : g->children()) {
        if (auto* collider = child->getComponent<engine::Collider>()) collider->setEnabled(true);
        if (auto* renderer = child->getComponent<engine::MeshRenderer>())
            renderer->setEnabled(true);
    }
}

void GamePlayHandler::FindCarsOrPaintings(engine::GameObject* c) {
    if (!c) return;
    if (engine::GameObject* first = c->child(0)) first->setActive(true);
}

// ---- opening ----------------------------------------------------------------------------------

engine::Routine GamePlayHandler::StartCutCam() {
    int level = links::currentLevel();
    // Level 1 waits 6.283 s. The value is written to the field, so it stays there after the wait.
    if (inTable(level)) time = kOpeningWait[static_cast<size_t>(level)];
    co_await engine::WaitSeconds{time};
    SkipStartCutCam();
}

// Reached both by a skip and by the wait running out, so it must undo all that the opening put on
// screen before play begins.
void GamePlayHandler::SkipStartCutCam() {
    links::playEffect(world(), &AudioClipsSource::GenericButtonClip);
    if (const Levels* entry = currentLevelEntry()) links::setActive(entry->StartCutCam, false);
    if (UIManager* ui = UIManager::instance.get()) ui->CloseObjective();
    // Ends a pending opening wait, so that a skip and the wait never both hand over.
    stopAllRoutines();
    ActivePickableObj();
}

void GamePlayHandler::ActivePickableObj() {
    int level = links::currentLevel();
    // Level 0 goes without these three steps and gets just the clock, the player and the controls.
    if (level > 0) {
        links::setActive(TimeInGame, true);
        if (CafeDoor) CafeDoor->setTag("Interactable");
        links::setActive(Cargo, true);
    }
    // The first check comes 5 s after play begins. The method is named by a string, so renaming it
    // means changing this text too.
    if (level > 1) invokeRepeating("CheckGarbage", 5, 5);
    if (level > 5 && Keyboard) Keyboard->setTag("Interactable");
    if (level > 7) {
        int switched = 0;
        // The clamp to 0 comes before the cast, since a negative count would turn into a huge
        // size. With 7 seats and 5 customers in the list, 5 are used.
        size_t seats =
            std::min(Customer.size(), static_cast<size_t>(std::max(TotalCustomersToActive, 0)));
        for (size_t i = 0; i < seats; ++i) {
            // An empty slot still uses up a seat: 4 seats with one empty slot among them bring 3
            // customers.
            if (!Customer[i]) continue;
            Customer[i]->setActive(true);
            ++switched;
        }
        // The business levels have no clock.
        if (switched > 0) links::setActive(TimeHandler, false);
    } else {
        links::setActive(TimeHandler, true);
    }
    links::setActive(Player, true);
    if (UIManager* ui = UIManager::instance.get()) {
        links::setActive(ui->MainPanel, true);
        if (ui->MobileControlCanvas) ui->MobileControlCanvas->setEnabled(true);
    }
}

// A Counter of 23 does nothing and 24 starts the closing, at the next 5 s check rather than at
// once.
void GamePlayHandler::CheckGarbage() {
    // Never cancelled: while the count stays above 23 every check starts the closing again,
    // and the first sequence to finish opens the win panel and stops the others.
    if (Counter > 23) startRoutine(EndCutCam());
}

// ---- closing ----------------------------------------------------------------------------------

engine::Routine GamePlayHandler::EndCutCam() {
    // The routine may run on another component; the director is looked at again after the wait.
    engine::Ref<GamePlayHandler> self = this;
    engine::World& w = world();
    int level = links::currentLevel();

    links::playEffect(w, &AudioClipsSource::LevelSuccessClip);
    // The level may end with the player inside the café or outside, so both tracks are stopped.
    links::stopMusic(w, &AudioClipsSource::GamePlayClip);
    links::stopMusic(w, &AudioClipsSource::InCafe);
    const Levels* entry = levelEntry(level);
    UIManager* ui = UIManager::instance.get();
    // Set before OpenObjective, so the panel opens with the closing text.
    if (ui && ui->ObjectiveText && entry) ui->ObjectiveText->text = entry->EndText;
    links::setActive(TimeHandler, false);
    if (ui) {
        ui->OpenObjective();
        if (ui->SkipBtn) ui->SkipBtn->gameObject().setActive(false);
    }
    if (entry) links::setActive(entry->EndingCutCam, true);
    if (ui) ui->MainAndMobileOnOff(false);
    links::setActive(Player, false);

    // Level 2 waits 8.183 s and sets the range 2000 to 3000; level 8 waits 6 s and leaves min and
    // max alone.
    if (inTable(level)) {
        const Closing& c = kClosing[static_cast<size_t>(level)];
        time = c.wait;
        if (c.setsScores) {
            min = c.min;
            max = c.max;
        }
    }
    co_await engine::WaitSeconds{time};

    // If the handler was destroyed during the wait, its fields must not be touched, so the routine
    // ends here.
    if (!self) co_return;
    // Fetched again because the UI manager found before the wait may be gone by now.
    if (UIManager* u = UIManager::instance.get()) {
        u->CloseObjective();
        u->OpenWinPanel(self->min, self->max);
    }
    // Comes last because it may also end this very routine.
    self->stopAllRoutines();
}

void GamePlayHandler::winLevel(int l) {
    GameData* data = record();
    // LevelCompleted holds the highest level won plus one. Winning level 4 with 4 stored raises it
    // to 5; replaying level 3 afterwards finds 5 > 3 and changes nothing, so progress never goes
    // down.
    if (!data || data->LevelCompleted > l) return;
    world().prefs().setInt("LevelReached", l + 1);
    data->LevelCompleted = l + 1;
    // Saved when it lands: quitting during the closing sequence keeps the level won.
    links::sendRecord(world());
}

// GdataInitializeForGameObjects has two overloads, so the cast picks the one that takes a name.
// The instance is given through a function, so it is read when asked for, not at registration.
void GamePlayHandler::describe(engine::TypeBuilder<GamePlayHandler>& t) {
    using G = GamePlayHandler;
    t.field("time", &G::time)
        .field("min", &G::min)
        .field("max", &G::max)
        .field("gdata", &G::gdata)
        .field("GameLevel", &G::GameLevel)
        .field("EditModePosition", &G::EditModePosition)
        .field("Car", &G::Car)
        .field("Cargo", &G::Cargo)
        .field("TimeInGame", &G::TimeInGame)
        .field("CafeDoor", &G::CafeDoor)
        .field("CafeDoorSign", &G::CafeDoorSign)
        .field("Keyboard", &G::Keyboard)
        .field("Player", &G::Player)
        .field("TouchToTexture", &G::TouchToTexture)
        .field("TimeHandler", &G::TimeHandler)
        .field("Customer", &G::Customer)
        .field("CanGetOut", &G::CanGetOut)
        .field("b", &G::b)
        .field("Counter", &G::Counter)
        .field("CurrentCar", &G::CurrentCar)
        .field("TotalCustomersToActive", &G::TotalCustomersToActive)
        .field("CafeIsOpen", &G::CafeIsOpen)
        .op("GdataInitializeForGameObjects",
            static_cast<void (G::*)(std::string)>(&G::GdataInitializeForGameObjects))
        .op("FindObjects", &G::FindObjects)
        .op("FindCarsOrPaintings", &G::FindCarsOrPaintings)
        .op("SkipStartCutCam", &G::SkipStartCutCam)
        .op("ActivePickableObj", &G::ActivePickableObj)
        .op("CheckGarbage", &G::CheckGarbage)
        .op("winLevel", &G::winLevel)
        .op("ShiftControlsFpsToCar", &G::ShiftControlsFpsToCar)
        .op("GetOutCar", &G::GetOutCar)
        .op("PlayerControlsOnOff", &G::PlayerControlsOnOff)
        // Shops.
        .op("SelectObjectWhichIsToBeTextured", &G::SelectObjectWhichIsToBeTextured)
        .op("AssignButtons", &G::AssignButtons)
        .op("GrantTexture", &G::GrantTexture)
        .op("SelectPainting", &G::SelectPainting)
        .op("GrantPainting", &G::GrantPainting)
        .statics("instance", [] { return instance; });
}

}  // namespace game
