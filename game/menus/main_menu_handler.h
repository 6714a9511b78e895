#pragma once
// The controller of the "MainMenu" scene: the first-launch intro, name entry and gift, the
// player's name and balance, settings, information and leaderboard pages, links, the
// rewarded video, quitting, and the animated play button that leads to level selection.
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/type_builder.h"
#include "engine/render/texture.h"
#include "game/state/game_data.h"
#include "game/state/main_menu_link.h"

namespace engine {
class Button;
class Canvas;
class Image;
class InputField;
class Text;
}  // namespace engine

namespace game {

class MainMenuHandler : public MainMenuLink {
  public:
    using SpriteRef = engine::AssetRef<engine::Sprite>;
    static inline engine::Ref<MainMenuHandler> instance;

    engine::AssetRef<GameData> Gdata;
    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::GameObject> MainPanel;
    engine::Ref<engine::GameObject> NamePanel;
    engine::Ref<engine::GameObject> SettingsPanel;
    engine::Ref<engine::GameObject> InfoPanel;
    engine::Ref<engine::GameObject> ConfirmationPanel;
    // The confirmation panel's words, set for the question it asks (quit, or the quality
    // change that waits for the next start).
    engine::Ref<engine::Text> ConfirmationTitle;
    engine::Ref<engine::Text> ConfirmationText;
    std::string QuitTitle, QuitText, QualityTitle, QualityText;
    engine::Ref<engine::GameObject> LeaderBoardPanel;
    engine::Ref<engine::GameObject> AddCashFirstTimePanel;
    engine::Ref<engine::Button> NameButton;
    engine::Ref<engine::Button> PlayButton;
    engine::Ref<engine::Button> EffectsButton;
    engine::Ref<engine::Button> MusicButton;
    engine::Ref<engine::Button> LeaderBoardBtn;
    engine::Ref<engine::Button> WatchVideoBtn;
    std::vector<engine::Ref<engine::Button>> GraphicsBtn;
    engine::Ref<engine::Image> CafeOpenClose;
    SpriteRef CafeOpen, CafeClose;
    SpriteRef EffectButtonEnable, EffectButtonDisable, MusicButtonEnable, MusicButtonDisable;
    std::vector<SpriteRef> GraphicsImage;
    engine::Ref<engine::Text> NameText;
    engine::Ref<engine::Text> CashText;
    bool effectStatus = true;
    bool musicStatus = true;
    std::string PrivacyPolicy;
    std::string RateUsAndroid;
    std::string MoreAppAndroid;

    void awake() override;
    void start() override;
    void onDestroy() override;

    void OnChangeNameBtnCLick();
    void SaveName();
    void CloseName() override;
    void ShowName(engine::Button* b);
    void ShowStoredName() override { ShowName(NameButton.get()); }
    void OpenAddCashFirstTime();
    void CloseAddCashFirstTime(int i) override;
    void StopVideo();
    void OpenSettings();
    void CloseSettings();
    void OpenInfo();
    void CloseInfo();
    void OpenLeaderboard();
    void CloseLeaderboard();
    void EffectsEnable();
    void MusicEnable();
    void ChangeGraphicQuality(int i);
    void OpenQuitConfirmation();
    void ConfirmExit();
    void CancelExit();
    void MoreGamesButtonClick();
    void RateUsButtonClick();
    void OpenPrivacyPolicy();
    void WatchRewardedVideo();
    void OnWatchVideoSuccessfully() override;
    void OnPlayBtnClick();
    void ToLevel();
    void AddCash(int amount) override;

    // Used by the ad manager and the cloud profile: the video and leaderboard buttons, and
    // what a merged record changes on the screen.
    void EnableWatchVideoButton() override;
    void EnableLeaderboardButton() override;
    void ShowCash() override;

    static void describe(engine::TypeBuilder<MainMenuHandler>& t);

  private:
    // The record the menu shows and credits: the game manager's when there is one.
    GameData* record() const;
    void clickSound();
    void showQualityMark(int level);
    void setFace(engine::Button* button, const SpriteRef& face);
    void landCash(int id);
    void showSoundChoice();
    void openConfirmation(const std::string& title, const std::string& body);
    engine::InputField* nameField() const;
    void firstLaunchStepDone();

    // Credits whose label animation has not landed yet; they land when the menu goes
    // (a scene change in the middle of the animation must not lose money).
    struct PendingCredit {
        int id;
        int amount;
    };
    std::vector<PendingCredit> pending_;
    int nextCredit_ = 1;
    bool playSequence_ = false;
    bool introRunning_ = false;  // the first launch's intro video plays
};

}  // namespace game
