// The level dialogs (the dealer of level 0, the computer shop counter of level 4, the logo
// designer of level 7) and the opening, closing and tabs of the shop panels, which mark the
// buttons of owned things as they show them.
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "game/gameplay/game_play_handler.h"
#include "game/gameplay/scene_links.h"
#include "game/gameplay/ui_manager.h"

namespace game {

namespace {

constexpr int kDealPrice = 50000;
constexpr int kDealPointIndex = 4;  // level 0's object where the player stands after the deal

}  // namespace

// ---- level 0: the dealer ----------------------------------------------------------------------

void UIManager::OpenLevel0Panel() {
    GamePlayHandler* director = GamePlayHandler::instance.get();
    const Levels* entry = director ? director->currentLevelEntry() : nullptr;
    if (entry && !entry->ToActive.empty() && entry->ToActive[0])
        if (auto* source = entry->ToActive[0]->getComponent<engine::AudioSource>())
            source->setEnabled(false);
    links::playMusic(world(), &AudioClipsSource::GamePlayClip);
    MainAndMobileOnOff(false);
    links::setActive(Level0Panel, true);
    world().time().setTimeScale(kPausedTimeScale);
}

void UIManager::CloseLevel0Panel() {
    world().time().setTimeScale(1);
    MainAndMobileOnOff(true);
    links::setActive(Level0Panel, false);
    if (GamePlayHandler* director = GamePlayHandler::instance.get()) {
        const Levels* level0 = director->levelEntry(0);
        engine::GameObject* point = nullptr;
        if (level0 && level0->ToActive.size() > kDealPointIndex)
            point = level0->ToActive[kDealPointIndex].get();
        if (!point)
            world().log().warning("Level 0 has no point to move the player to after the deal");
        director->OnEnteringBuilding(director->Player.get(), point);
    }
    invoke("Level0Win", 4);
}

void UIManager::Level0Win() {
    if (GamePlayHandler* director = GamePlayHandler::instance.get())
        director->PlayerControlsOnOff(true);
    if (FadeInImage) FadeInImage->gameObject().setActive(false);
    DeductCash(kDealPrice);  // the deal is struck whatever the balance
    invoke("OpenEndCutCam", 4);
}

void UIManager::OpenEndCutCam() {
    if (GamePlayHandler* director = GamePlayHandler::instance.get())
        startRoutine(director->EndCutCam());
}

// ---- level 4: the computer shop counter -------------------------------------------------------

void UIManager::OpenLevel4Panel() {
    MainAndMobileOnOff(false);
    links::setActive(Level4Panel, true);
    GameData* data = record();
    if (data && !data->GameObjects.empty() && data->GameObjects.front() == "My" &&
        PurchaseComputerBtn)
        PurchaseComputerBtn->interactable = false;
}

void UIManager::CloseLevel4Panel() {
    MainAndMobileOnOff(true);
    links::setActive(Level4Panel, false);
    CloseNotEnoughCashPanel();
}

// ---- level 7: the logo designer ---------------------------------------------------------------

void UIManager::OpenLevel7Panel() {
    MainAndMobileOnOff(false);
    links::setActive(Level7Panel, true);
}

void UIManager::CloseLevel7Panel() {
    // The buy button is switched off by the purchase: that is the level's goal.
    if (PurchaseLogoBtn && !PurchaseLogoBtn->interactable) {
        if (GamePlayHandler* director = GamePlayHandler::instance.get())
            links::setActive(director->TimeHandler, false);
        invoke("OpenEndCutCam", 1);
    }
    CloseNotEnoughCashPanel();
    MainAndMobileOnOff(true);
    links::setActive(Level7Panel, false);
}

// ---- shops --------------------------------------------------------------------------------------

void UIManager::showOnlyTab(std::vector<engine::Ref<engine::GameObject>>& tabs, int i) {
    for (size_t j = 0; j < tabs.size(); ++j)
        links::setActive(tabs[j], static_cast<int>(j) == i);
}

void UIManager::OpenOnlinePanel() {
    MainAndMobileOnOff(false);
    links::setActive(OnlinePanel, true);
}

void UIManager::CloseOnlinePanel() {
    MainAndMobileOnOff(true);
    links::setActive(OnlinePanel, false);
    CloseNotEnoughCashPanel();
    // Level 6 asks the player to visit the store: closing it ends the level.
    if (links::currentLevel() == 6) {
        if (GamePlayHandler* director = GamePlayHandler::instance.get())
            links::setActive(director->TimeHandler, false);
        invoke("OpenEndCutCam", 4);
    }
}

void UIManager::OnlineStorePanelOnOff(int i) {
    GamePlayHandler* director = GamePlayHandler::instance.get();
    GameData* data = record();
    for (size_t j = 0; j < OnlineStorePanels.size(); ++j) {
        bool shown = static_cast<int>(j) == i;
        links::setActive(OnlineStorePanels[j], shown);
        // Owned buttons are marked once the tab shows: only active buttons are seen.
        if (shown && director && data)
            director->ButtonsFalse(data->GameObjects, OnlineStorePanels[j].get());
    }
}

void UIManager::OpenPaintPanel() {
    MainAndMobileOnOff(false);
    links::setActive(PaintPanel, true);
    if (MiniMap) MiniMap->setEnabled(false);
}

void UIManager::ClosePaintPanel() {
    MainAndMobileOnOff(true);
    links::setActive(PaintPanel, false);
    if (MiniMap) MiniMap->setEnabled(true);
    CloseNotEnoughCashPanel();
}

void UIManager::PaintPanelOnOff(int i) {
    showOnlyTab(PaintPanels, i);
    // Every list is marked on its own tab; only the shown tab's buttons are active, so only
    // its owned ones are disabled.
    GamePlayHandler* director = GamePlayHandler::instance.get();
    GameData* data = record();
    if (!director || !data) return;
    const std::vector<std::string>* lists[] = {&data->CeilingTexture, &data->FloorTexture,
                                               &data->InnerWallTexture, &data->BoundaryWallTexture};
    for (size_t tab = 0; tab < 4; ++tab)
        director->ButtonsFalse(*lists[tab],
                               tab < PaintPanels.size() ? PaintPanels[tab].get() : nullptr);
}

void UIManager::OpenPawnPanel() {
    MainAndMobileOnOff(false);
    links::setActive(PawnPanel, true);
    GameData* data = record();
    if (GamePlayHandler* director = GamePlayHandler::instance.get(); director && data)
        director->ButtonsFalse(data->Paintings, PawnPanel.get());
}

void UIManager::ClosePawnPanel() {
    MainAndMobileOnOff(true);
    links::setActive(PawnPanel, false);
    CloseNotEnoughCashPanel();
}

}  // namespace game
