#pragma once
// The gameplay scene's user interface: every panel, label and button of the HUD; the cash
// ledger with its deferred, animated changes; the informational, level, pause, win and lose
// panels; the scene changes out of a level; the shop panels and their purchases; edit mode.
//
// Pausing sets the time scale to 0.0001 (not 0, so the frame loop keeps its order); resuming
// and every scene change set it back to 1.
//
// Cash changes (ui_manager_cash.cpp) never land at once: the cash label swells to 1.5 over
// 0.6 s (bounce out), and only then is the change applied to the record, the cash sound
// played, the new balance shown and the label shrunk back (0.6 s, bounce in). Two choices of
// ours:
//  - The swell runs on real time. A change made behind a pause panel (time scale 0.0001)
//    still lands 0.6 s later instead of after hours of game time.
//  - A change still swelling when the scene is left is not lost: it lands when this
//    controller goes (silently, the label is gone), and the record is then saved once.
// A balance carried past the limits of a 32-bit integer stops at the limit.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/type_builder.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "game/state/game_data.h"

namespace game {

class UIManager : public engine::Component {
  public:
    static inline engine::Ref<UIManager> instance;

    engine::AssetRef<GameData> gdata;
    engine::Ref<engine::GameObject> CarCamera;  // the camera used while driving
    engine::Ref<engine::Canvas> MainCanvas;
    engine::Ref<engine::Canvas> MobileControlCanvas;  // walking touch controls
    engine::Ref<engine::Canvas> CarCanvas;            // driving controls
    engine::Ref<engine::Canvas> MiniMap;
    engine::Ref<engine::GameObject> MainPanel;  // the HUD: cash label, action buttons
    engine::Ref<engine::GameObject> PausePanel;
    engine::Ref<engine::GameObject> WinPanel;
    engine::Ref<engine::GameObject> LosePanel;
    engine::Ref<engine::GameObject> ObjectivePanel;
    engine::Ref<engine::GameObject> Level0Panel;  // the dealer
    engine::Ref<engine::GameObject> Level4Panel;  // the computer shop counter
    engine::Ref<engine::GameObject> Level7Panel;  // the logo designer
    engine::Ref<engine::GameObject> PawnPanel;    // the painting shop
    engine::Ref<engine::GameObject> InfoPanel;
    engine::Ref<engine::GameObject> PaintPanel;  // the texture shop
    std::vector<engine::Ref<engine::GameObject>> PaintPanels;
    engine::Ref<engine::GameObject> OnlinePanel;
    std::vector<engine::Ref<engine::GameObject>> OnlineStorePanels;
    engine::Ref<engine::Image> FadeInImage;
    engine::Ref<engine::Image> CrossHair;
    engine::Ref<engine::GameObject> NotEnoughCash;
    engine::Ref<engine::GameObject> ConfirmExit;
    engine::Ref<engine::Text> CashText;
    engine::Ref<engine::Text> ObjectiveText;
    engine::Ref<engine::Text> WinScore;
    engine::Ref<engine::Text> LoseScore;
    engine::Ref<engine::Text> ThingsNameText;
    engine::Ref<engine::Text> TimeLeftText;
    engine::Ref<engine::Text> InfoText;
    engine::Ref<engine::Button> SkipBtn;
    engine::Ref<engine::Button> PurchaseComputerBtn;
    engine::Ref<engine::Button> PurchaseLogoBtn;
    engine::Ref<engine::Button> EnterEditMode;
    engine::Ref<engine::Button> ExitEditButton;
    engine::Ref<engine::GameObject> EditModeHint;  // what to do in edit mode (not required)
    engine::Ref<engine::Button> InteractButton;
    std::vector<engine::Ref<engine::GameObject>> TexturePurchasingButton;  // found at start
    std::vector<engine::Ref<engine::GameObject>> CarIndicator;

    void awake() override;
    void start() override;
    void onDestroy() override;

    // ---- cash ledger ----
    bool CheckCash(int amount);
    void AddCash(int amount);
    void DeductCash(int amount);
    void OpenNotEnoughCashPanel();
    void CloseNotEnoughCashPanel();
    // Changes asked for whose swell has not finished yet.
    size_t pendingCashChanges() const { return pending_.size(); }

    // ---- HUD and informational panels ----
    void MainAndMobileOnOff(bool status);
    void OpenInfoPanel();
    void CloseInfoPanel();
    void OpenObjective();
    void CloseObjective();
    void OpenPausePanel();
    void Resume();
    void OpenSureQuit();
    void CloseSureQuit();
    void CarIndicatorsOnOff(bool status);

    // ---- level panels ----
    void OpenLevel0Panel();
    void CloseLevel0Panel();
    void Level0Win();
    void OpenEndCutCam();
    void OpenLevel4Panel();
    void CloseLevel4Panel();
    void OpenLevel7Panel();
    void CloseLevel7Panel();

    // ---- shops: opening, closing and tabs ----
    void OpenOnlinePanel();
    void CloseOnlinePanel();
    void OnlineStorePanelOnOff(int i);
    void OpenPaintPanel();
    void ClosePaintPanel();
    void PaintPanelOnOff(int i);
    void OpenPawnPanel();
    void ClosePawnPanel();

    // ---- shops: purchases (ui_manager_shops.cpp) ----
    // The store's PCs, consoles and cameras by name, at their catalogue price; any other
    // name (the cars included) does nothing.
    void OnlinePurchase(std::string s);
    void PurchaseCar(std::string s);
    // The counter items "My" and "Logo1", at the price bound to their buy button.
    void PurchaseComputer(int i);
    void PurchaseLogo(int i);

    // ---- edit mode (ui_manager_edit_mode.cpp) ----
    void EditModeIn();
    void EditModeOut();
    void FadeImageFalse();

    // ---- end of a level ----
    // A score from min up to but not including max (min when max <= min) is added to the
    // record. A level ends once: a second win or lose panel in the same scene is refused.
    void OpenWinPanel(int min, int max);
    void OpenLosePanel(int min, int max);
    void MainMenu();
    void Restart();
    void Next();

    static void describe(engine::TypeBuilder<UIManager>& t);

  private:
    struct PendingChange {
        uint64_t id;
        int64_t delta;  // deductions are negative
    };
    GameData* record();
    void startCashChange(int64_t delta);
    void landCashChange(uint64_t id, bool withFeedback);
    void showBalance();
    void openPausing(const engine::Ref<engine::GameObject>& panel);
    void closePausing(const engine::Ref<engine::GameObject>& panel);
    void showOnlyTab(std::vector<engine::Ref<engine::GameObject>>& tabs, int i);
    int32_t drawScore(int min, int max);
    void purchaseCounterItem(const std::string& name, int price,
                             const engine::Ref<engine::Button>& buyButton);
    // The win and lose panels' shared steps: before, and from the score on.
    bool beginLevelEnd(const char* panel);
    void finishLevelEnd(const engine::Ref<engine::Text>& scoreLabel,
                        const engine::Ref<engine::GameObject>& panel, int min, int max);
    void changeScene(const char* scene);

    std::vector<PendingChange> pending_;
    uint64_t nextChange_ = 1;
    bool levelEnded_ = false;
};

// Pausing panels slow game time to this, not to 0.
inline constexpr float kPausedTimeScale = 0.0001f;

}  // namespace game
