/*
 * Drives the HUD, the pausing panels, the end of a level and the changes of scene. Pausing panels
 * come in pairs: opening hides the controls and slows time, and closing restores them to suit a
 * player on foot or in a car. Winning and losing both pass through beginLevelEnd, which lets one
 * ending through, and finishLevelEnd, which scores, saves and shows the panel. Time then stays at
 * the paused scale until changeScene puts it back to 1, so leaving an ended level has to go
 * through that method.
 */
#include "game/gameplay/ui_manager.h"

#include <algorithm>
#include <limits>

#include "engine/core/world.h"
#include "game/ads/monetization_manager.h"
#include "game/gameplay/game_play_handler.h"
#include "game/gameplay/scene_links.h"
#include "game/state/game_manager.h"

namespace game {

// The first manager to wake becomes the shared instance; a later one does not replace it.
void UIManager::awake() {
    if (!instance) instance = this;
}

// The record wired to this object wins over the game manager's; the result can be null.
GameData* UIManager::record() {
    return links::record(gdata);
}

void UIManager::start() {
    showBalance();
    // With no director or no level entry, both texts keep what they already hold.
    if (GamePlayHandler* director = GamePlayHandler::instance.get()) {
        if (const Levels* entry = director->currentLevelEntry()) {
            if (ObjectiveText) ObjectiveText->text = entry->Objective;
            if (InfoText) InfoText->text = entry->Objective;
        }
    }
    // Texture buttons shown at start: those of floor textures already owned are disabled (the
    // first name of the list is the floor's starting texture, which is never sold).
    TexturePurchasingButton.clear();
    GameData* data = record();
    for (engine::GameObject* o : world().findAllWithTag("TextureButton")) {
        // The button joins the list before ownership is tested, so the list also holds the
        // disabled ones.
        TexturePurchasingButton.emplace_back(o);
        // Fewer than two names means nothing has been bought. The test also keeps begin() + 1
        // within the list when it is empty. For the list {"A", "B"}, a button named "B" is
        // disabled and one named "A" is left as it is.
        if (!data || data->FloorTexture.size() < 2) continue;
        if (std::find(data->FloorTexture.begin() + 1, data->FloorTexture.end(), o->name()) ==
            data->FloorTexture.end())
            continue;
        if (auto* button = o->getComponent<engine::Button>()) button->interactable = false;
    }
}

// ---- HUD and informational panels -------------------------------------------------------------

void UIManager::MainAndMobileOnOff(bool status) {
    links::setActive(MainPanel, status);
    if (MobileControlCanvas) MobileControlCanvas->setEnabled(status);
}

// Both sets of controls, on foot and in the car, are hidden without asking which was in use;
// closePausing works that out again. Each call needs its matching close with the same panel, or
// time stays at the paused scale.
void UIManager::openPausing(const engine::Ref<engine::GameObject>& panel) {
    MainAndMobileOnOff(false);
    if (MiniMap) MiniMap->setEnabled(false);
    links::setActive(panel, true);
    if (CarCanvas) CarCanvas->gameObject().setActive(false);
    world().time().setTimeScale(kPausedTimeScale);
}

void UIManager::closePausing(const engine::Ref<engine::GameObject>& panel) {
    world().time().setTimeScale(1);
    links::setActive(panel, false);
    if (MiniMap) MiniMap->setEnabled(true);
    // MainAndMobileOnOff(true) would not do here, as it would also bring back the on-foot controls
    // for a player who is driving.
    links::setActive(MainPanel, true);
    GamePlayHandler* director = GamePlayHandler::instance.get();
    // An active player object means on foot. A missing director or player counts as driving, so
    // the car canvas is shown in that case.
    bool onFoot = director && director->Player && director->Player->activeInHierarchy();
    if (onFoot) {
        if (MobileControlCanvas) MobileControlCanvas->setEnabled(true);
    } else if (CarCanvas) {
        CarCanvas->gameObject().setActive(true);  // the player is driving
    }
}

void UIManager::OpenInfoPanel() {
    openPausing(InfoPanel);
}

void UIManager::CloseInfoPanel() {
    closePausing(InfoPanel);
}

void UIManager::OpenPausePanel() {
    openPausing(PausePanel);
    // The advertisement is asked for after the game is paused, and a scene without the
    // monetization manager simply shows the panel.
    if (MonetizationManager* ads = MonetizationManager::instance.get())
        ads->ShowInterstitialMediation();
}

void UIManager::Resume() {
    closePausing(PausePanel);
}

void UIManager::OpenObjective() {
    links::setActive(ObjectivePanel, true);
}

void UIManager::CloseObjective() {
    links::setActive(ObjectivePanel, false);
}

// This touches less than openPausing: the main panel, the minimap and the car canvas stay as they
// are, so CloseSureQuit has only time, its panel and the mobile controls to put back.
void UIManager::OpenSureQuit() {
    links::setActive(ConfirmExit, true);
    if (MobileControlCanvas) MobileControlCanvas->setEnabled(false);
    world().time().setTimeScale(kPausedTimeScale);
}

void UIManager::CloseSureQuit() {
    world().time().setTimeScale(1);
    links::setActive(ConfirmExit, false);
    if (MobileControlCanvas) MobileControlCanvas->setEnabled(true);
}

void UIManager::CarIndicatorsOnOff(bool status) {
    // Empty slots in the list are passed over, because setActive ignores an empty reference.
    for (const auto& indicator : CarIndicator)
        links::setActive(indicator, status);
}

// ---- end of a level ---------------------------------------------------------------------------

int32_t UIManager::drawScore(int min, int max) {
    return world().random().range(min, max);
}

// Must come first in each way of ending a level, and the caller must stop when it returns false.
// If the win panel has opened and the clock then runs out, OpenLosePanel is turned away here. The
// panel name serves the log message alone.
bool UIManager::beginLevelEnd(const char* panel) {
    // Two closing sequences can overlap (two owned "My", the garbage check's repeat): the
    // level ends once, so its score is added once.
    if (levelEnded_) {
        world().log().warning(std::string("The level has ended already: the ") + panel +
                              " panel is not opened again");
        return false;
    }
    // Set before the caller does any of its own work, so a second ending that arrives during that
    // work is refused too.
    levelEnded_ = true;
    if (MiniMap) MiniMap->setEnabled(false);
    return true;
}

// Call this only after beginLevelEnd has returned true, since it adds to the total each time it
// runs. The order matters: the score goes into the record before the record is sent, so the save
// includes it.
void UIManager::finishLevelEnd(const engine::Ref<engine::Text>& scoreLabel,
                               const engine::Ref<engine::GameObject>& panel, int min, int max) {
    int32_t score = drawScore(min, max);
    if (scoreLabel) scoreLabel->text = std::to_string(score);
    // Without a record the score is still shown, but it is added to no total.
    if (GameData* data = record()) {
        // The sum is made in 64 bits and then capped. A total of 2147483000 plus 700 is
        // 2147483700, past the 32-bit limit, so 2147483647 is stored instead of a wrapped negative
        // number.
        int64_t total = static_cast<int64_t>(data->TotalScores) + score;
        data->TotalScores =
            static_cast<int32_t>(std::min<int64_t>(total, std::numeric_limits<int32_t>::max()));
    }
    links::sendRecord(world());
    MainAndMobileOnOff(false);
    links::setActive(panel, true);
    if (MonetizationManager* ads = MonetizationManager::instance.get())
        ads->ShowInterstitialMediation();
    world().time().setTimeScale(kPausedTimeScale);
}

void UIManager::OpenWinPanel(int min, int max) {
    if (!beginLevelEnd("win")) return;
    // The director is told before finishLevelEnd sends the record, so a change it makes to the
    // record goes out in the same save.
    if (GamePlayHandler* director = GamePlayHandler::instance.get())
        director->winLevel(links::currentLevel());
    finishLevelEnd(WinScore, WinPanel, min, max);
}

void UIManager::OpenLosePanel(int min, int max) {
    // A refused call returns before the sounds, so a level already won plays no failure effect and
    // keeps its music.
    if (!beginLevelEnd("lose")) return;
    links::playEffect(world(), &AudioClipsSource::LevelFailedClip);
    // Both music clips are stopped without asking which one is playing.
    links::stopMusic(world(), &AudioClipsSource::GamePlayClip);
    links::stopMusic(world(), &AudioClipsSource::InCafe);
    finishLevelEnd(LoseScore, LosePanel, min, max);
}

void UIManager::changeScene(const char* scene) {
    // The end panels and the pausing panels leave time at the paused scale, so it is reset before
    // either way of loading.
    world().time().setTimeScale(1);
    if (GameManager* gm = GameManager::instance.get()) {
        gm->ChangeScene(scene);
        return;
    }
    // Without a game manager the world loads the scene directly, so the buttons still work and the
    // log records the error.
    world().log().error(std::string("No game manager to change the scene to ") + scene);
    world().loadScene(scene);
}

void UIManager::MainMenu() {
    changeScene("MainMenu");
}

void UIManager::Restart() {
    // The level index is left alone, so the scene loads again for the same level.
    changeScene("GamePlay");
}

void UIManager::Next() {
    links::playEffect(world(), &AudioClipsSource::GenericButtonClip);
    GameManager* gm = GameManager::instance.get();
    GamePlayHandler* director = GamePlayHandler::instance.get();
    // With 8 entries, level 6 passes (7 is less than 8) and moves on to 7, while level 7 stops
    // here (8 is not less than 8) with its index unchanged. The check needs both the game manager
    // and the director; if either is absent it is skipped.
    if (gm && director && static_cast<size_t>(gm->Level) + 1 >= director->GameLevel.size()) {
        // There is no level after the last one: the player goes back to the menus.
        world().log().info("Level " + std::to_string(gm->Level) +
                           " is the last level: back to the main menu");
        changeScene("MainMenu");
        return;
    }
    // The index moves before the scene is changed, because the new scene's components read the
    // level from the game manager. With no game manager there is no index to move, and the
    // gameplay scene is simply loaded again.
    if (gm) ++gm->Level;
    changeScene("GamePlay");
}

void UIManager::describe(engine::TypeBuilder<UIManager>& t) {
    using U = UIManager;
    // Each text is the name a member is exposed under, separate from its C++ name, so a renamed
    // member can keep its old text. The instance is given as a function, so it is read when asked
    // for and not when the type is described.
    t.field("gdata", &U::gdata)
        .field("CarCamera", &U::CarCamera)
        .field("MainCanvas", &U::MainCanvas)
        .field("MobileControlCanvas", &U::MobileControlCanvas)
        .field("CarCanvas", &U::CarCanvas)
        .field("MiniMap", &U::MiniMap)
        .field("MainPanel", &U::MainPanel)
        .field("PausePanel", &U::PausePanel)
        .field("WinPanel", &U::WinPanel)
        .field("LosePanel", &U::LosePanel)
        .field("ObjectivePanel", &U::ObjectivePanel)
        .field("Level0Panel", &U::Level0Panel)
        .field("Level4Panel", &U::Level4Panel)
        .field("Level7Panel", &U::Level7Panel)
        .field("PawnPanel", &U::PawnPanel)
        .field("InfoPanel", &U::InfoPanel)
        .field("PaintPanel", &U::PaintPanel)
        .field("PaintPanels", &U::PaintPanels)
        .field("OnlinePanel", &U::OnlinePanel)
        .field("OnlineStorePanels", &U::OnlineStorePanels)
        .field("FadeInImage", &U::FadeInImage)
        .field("CrossHair", &U::CrossHair)
        .field("NotEnoughCash", &U::NotEnoughCash)
        .field("ConfirmExit", &U::ConfirmExit)
        .field("CashText", &U::CashText)
        .field("ObjectiveText", &U::ObjectiveText)
        .field("WinScore", &U::WinScore)
        .field("LoseScore", &U::LoseScore)
        .field("ThingsNameText", &U::ThingsNameText)
        .field("TimeLeftText", &U::TimeLeftText)
        .field("InfoText", &U::InfoText)
        .field("SkipBtn", &U::SkipBtn)
        .field("PurchaseComputerBtn", &U::PurchaseComputerBtn)
        .field("PurchaseLogoBtn", &U::PurchaseLogoBtn)
        .field("EnterEditMode", &U::EnterEditMode)
        .field("ExitEditButton", &U::ExitEditButton)
        .field("EditModeHint", &U::EditModeHint)
        .field("InteractButton", &U::InteractButton)
        .field("TexturePurchasingButton", &U::TexturePurchasingButton)
        .field("CarIndicator", &U::CarIndicator)
        // Cash.
        .op("CheckCash", &U::CheckCash)
        .op("AddCash", &U::AddCash)
        .op("DeductCash", &U::DeductCash)
        .op("OpenNotEnoughCashPanel", &U::OpenNotEnoughCashPanel)
        .op("CloseNotEnoughCashPanel", &U::CloseNotEnoughCashPanel)
        // HUD and informational panels.
        .op("MainAndMobileOnOff", &U::MainAndMobileOnOff)
        .op("OpenInfoPanel", &U::OpenInfoPanel)
        .op("CloseInfoPanel", &U::CloseInfoPanel)
        .op("OpenObjective", &U::OpenObjective)
        .op("CloseObjective", &U::CloseObjective)
        .op("OpenPausePanel", &U::OpenPausePanel)
        .op("Resume", &U::Resume)
        .op("OpenSureQuit", &U::OpenSureQuit)
        .op("CloseSureQuit", &U::CloseSureQuit)
        .op("CarIndicatorsOnOff", &U::CarIndicatorsOnOff)
        // Level panels.
        .op("OpenLevel0Panel", &U::OpenLevel0Panel)
        .op("CloseLevel0Panel", &U::CloseLevel0Panel)
        .op("Level0Win", &U::Level0Win)
        .op("OpenEndCutCam", &U::OpenEndCutCam)
        .op("OpenLevel4Panel", &U::OpenLevel4Panel)
        .op("CloseLevel4Panel", &U::CloseLevel4Panel)
        .op("OpenLevel7Panel", &U::OpenLevel7Panel)
        .op("CloseLevel7Panel", &U::CloseLevel7Panel)
        // Shops.
        .op("OpenOnlinePanel", &U::OpenOnlinePanel)
        .op("CloseOnlinePanel", &U::CloseOnlinePanel)
        .op("OnlineStorePanelOnOff", &U::OnlineStorePanelOnOff)
        .op("OpenPaintPanel", &U::OpenPaintPanel)
        .op("ClosePaintPanel", &U::ClosePaintPanel)
        .op("PaintPanelOnOff", &U::PaintPanelOnOff)
        .op("OpenPawnPanel", &U::OpenPawnPanel)
        .op("ClosePawnPanel", &U::ClosePawnPanel)
        .op("OnlinePurchase", &U::OnlinePurchase)
        .op("PurchaseCar", &U::PurchaseCar)
        .op("PurchaseComputer", &U::PurchaseComputer)
        .op("PurchaseLogo", &U::PurchaseLogo)
        // Edit mode.
        .op("EditModeIn", &U::EditModeIn)
        .op("EditModeOut", &U::EditModeOut)
        .op("FadeImageFalse", &U::FadeImageFalse)
        // Scene changes.
        .op("MainMenu", &U::MainMenu)
        .op("Restart", &U::Restart)
        .op("Next", &U::Next)
        .statics("instance", [] { return instance; });
}

}  // namespace game
