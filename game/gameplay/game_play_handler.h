#pragma once
// The level director of the gameplay scene. Every level is played in the same scene; the
// level table (one `Levels` entry per level index) and a few rules by level number make the
// difference. The director runs one level's life:
//   1. rebuild the café from the player's record (bought objects, cars, paintings);
//   2. switch on the level's objects and those of earlier levels that stay;
//   3. play the opening camera sequence with the objective shown (the player may skip it);
//   4. hand over the controls and start the level's services by level number;
//   5. when the level's goal is reached, play the closing sequence and open the win panel;
//   6. record the won level.
// It also holds the scene references and flags the other gameplay components share, and
// switches the player between walking and driving (game_play_handler_controls.cpp).
//
// The record is rebuilt by object name. A name the scene lacks (an old or edited save) is
// skipped with one log line, and the level still starts.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/type_builder.h"
#include "game/gameplay/levels.h"
#include "game/state/game_data.h"

namespace engine {
class Button;
class VehicleController;
}  // namespace engine

namespace game {

class GamePlayHandler : public engine::Component {
  public:
    static inline engine::Ref<GamePlayHandler> instance;

    engine::AssetRef<GameData> gdata;
    std::vector<Levels> GameLevel;                     // indexed by the game manager's Level
    engine::Ref<engine::GameObject> EditModePosition;  // where edit mode puts the player
    engine::Ref<engine::GameObject> Car;               // container of the drivable cars
    engine::Ref<engine::GameObject> Cargo;             // on from level 1
    engine::Ref<engine::GameObject> TimeInGame;        // carries the play-time counter
    engine::Ref<engine::GameObject> CafeDoor;
    engine::Ref<engine::GameObject> CafeDoorSign;  // on from level 8
    engine::Ref<engine::GameObject> Keyboard;      // opens the online store
    // The walking character. Its first child is the head (turned with it when it is placed),
    // its second the broom it holds.
    engine::Ref<engine::GameObject> Player;
    engine::Ref<engine::GameObject> TouchToTexture;  // the edit-mode surface picker
    engine::Ref<engine::GameObject> TimeHandler;     // the level clock; off stops the countdown
    std::vector<engine::Ref<engine::GameObject>> Customer;
    bool CanGetOut = true;                           // the space beside the car is clear
    std::vector<engine::Ref<engine::GameObject>> b;  // texture buttons found by edit mode
    int32_t Counter = 0;                             // garbage pieces swept in this level
    std::string CurrentCar;                          // the car the player last got into
    int32_t TotalCustomersToActive = 0;
    bool CafeIsOpen = false;

    void awake() override;
    void start() override;  // the level start
    void onDestroy() override;

    // Rebuilding bought things. FindObjects enables the collider and the mesh renderer of
    // every direct child; FindCarsOrPaintings switches on the first child.
    void GdataInitializeForGameObjects();
    void GdataInitializeForGameObjects(std::string s);
    void FindObjects(engine::GameObject* g);
    void FindCarsOrPaintings(engine::GameObject* c);

    // The opening sequence: waits the level's opening time, then skips.
    engine::Routine StartCutCam();
    void SkipStartCutCam();
    void ActivePickableObj();
    void CheckGarbage();
    // The closing sequence; the caller starts it on itself. Opens the win panel at its end.
    engine::Routine EndCutCam();
    void winLevel(int l);

    // Walking and driving. While the player drives, getting into a car (another one or the
    // same) is refused with one log line: the player gets out first.
    bool isDriving() const;
    void refuseWhileDriving(const std::string& car);  // the log line
    void ShiftControlsFpsToCar(std::string car);
    void GetOutCar();
    void ShiftControlsCarToFps(const std::string& car, engine::GameObject* outpos);
    void PlayerControlsOnOff(bool status);
    void OnEnteringBuilding(engine::GameObject* other, engine::GameObject* NewPlayerPos);

    // Purchases in the online store (game_play_handler_purchases.cpp), each in one order:
    // affordability test, deduction, the name appended to the owned objects, the record
    // saved, the bought thing switched on in the world, the owned buttons of its tab
    // disabled. A missing world object or tab skips only its own step.
    void OnlinePurchaseItems(std::string s, int amount, int PanelNumber);
    void OnlinePurchaseCar(std::string s, int amount, int PanelNumber);
    // Makes the buttons of owned things non-interactable: every active object of Panel's
    // hierarchy (Panel included) named like an entry of l. Does nothing while l holds fewer
    // than two names; never re-enables a button.
    void ButtonsFalse(const std::vector<std::string>& l, engine::GameObject* Panel);

    // The texture shop (game_play_handler_textures.cpp). A tab control shows its tab first
    // and then calls SelectObjectWhichIsToBeTextured, which wires the shown buy buttons
    // (tagged "TextureButton") to that surface.
    void SelectObjectWhichIsToBeTextured(std::string s);
    void AssignButtons(std::string s);
    void AddListener(engine::Button* b, std::string s);
    void AddTexture(engine::Button* b, std::string TextureName, std::string surface, int amount);
    engine::GameObject* Compulsary(engine::Button* b, const std::string& surface);
    // What a free texture's button calls, with its own name: AddTexture at no charge, for the
    // surface of the shop tab the button is on.
    void GrantTexture(std::string TextureName);

    // The painting shop (game_play_handler_paintings.cpp).
    void SelectPainting(std::string s);
    void AssignButtonsPainting(std::string s, int amount, engine::GameObject* Panel);
    void AddListenerPainting(engine::Button* b, std::string s, int amount);
    void AddPainting(engine::Button* b, std::string name, int amount);
    // What a free painting's button calls, with its own name: AddPainting at no charge.
    void GrantPainting(std::string name);

    // The entry of the level being played; null (logged) when the table has none.
    const Levels* currentLevelEntry();
    const Levels* levelEntry(int level);

    static void describe(engine::TypeBuilder<GamePlayHandler>& t);

  private:
    bool isCar(const engine::GameObject* g) const;       // a car of the car container
    bool isPaintingName(const std::string& name) const;  // one the painting shop has
    GameData* record();
    void switchOnLevelObjects(int level, bool firstOnly);
    engine::VehicleController* findCar(const std::string& name);
    void followWithMinimap(engine::GameObject* target);

    float time = 0;   // wait of the camera sequence in progress
    int32_t min = 0;  // win score range, from min...
    int32_t max = 0;  // ...up to but not including max
    int missingEntryLogged_ = -1;
};

}  // namespace game
