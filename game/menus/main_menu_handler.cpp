/*
 * Runs the main menu: start restores the quality, sound, name and balance or opens the
 * first-launch panels, and the buttons then call the public methods. Money goes through AddCash,
 * which queues a credit and swells the label, and landCash, which books the credit when the swell
 * ends; onDestroy books those still queued. The play button runs a chain of tweens that ends in
 * ToLevel. Changes to the name and the balance are passed to the cloud profile when there is one.
 */
#include "game/menus/main_menu_handler.h"

#include <algorithm>

#include "engine/core/application.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/video_player.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "game/ads/monetization_manager.h"
#include "game/audio/sound_manager.h"
#include "game/gameplay/scene_links.h"
#include "game/menus/scene_change.h"
#include "game/online/cloud_profile_manager.h"
#include "game/state/cash_credit.h"
#include "game/state/game_manager.h"

namespace game {

namespace {

// Zero means the first launch is not finished; firstLaunchStepDone stores 1.
constexpr const char* kFirstTimeKey = "FirstTime";
// Written by the first launch and by ChangeGraphicQuality, and applied in start.
constexpr const char* kQualityKey = "Quality";
// Length of the swell and of the shrink after it, so a credit lands 0.6 s after AddCash when there
// is a label.
constexpr float kSwellSeconds = 0.6f;

// Gives null for a missing button as well as for one without a text, so callers need a single
// test.
engine::Text* firstText(const engine::Button* b) {
    return b ? b->gameObject().getComponentInChildren<engine::Text>(true) : nullptr;
}

// The first image below the button (not the button's own face).
engine::Image* firstChildImage(const engine::Button* b) {
    if (!b) return nullptr;
    for (const auto& child : b->gameObject().children())
        if (auto* img = child->getComponentInChildren<engine::Image>(true)) return img;
    return nullptr;
}

}  // namespace

using links::setActive;

// The choice depends on the manager alone: when there is a manager but its Gdata is empty, the
// result is null and not the menu's own record. Callers have to test for null.
GameData* MainMenuHandler::record() const {
    return GameManager::instance ? GameManager::instance->Gdata.get() : Gdata.get();
}

// The first menu to wake takes both links; a later one leaves them alone. Through shown, code that
// knows just MainMenuLink, such as the cloud profile, reaches this menu.
void MainMenuHandler::awake() {
    if (!instance) {
        instance = this;
        shown = this;
    }
}

void MainMenuHandler::start() {
    engine::Preferences& prefs = world().prefs();
    auto* app = world().get<engine::Application>();
    if (prefs.getInt(kFirstTimeKey) != 0) {
        // introRunning_ is still false on this path, so StopVideo leaves the banner alone and the
        // ads step at the end of start shows it.
        StopVideo();
        int n = prefs.getInt(kQualityKey);
        if (app) app->setQualityLevel(n);
        showQualityMark(n);
    } else {
        // "FirstTime" is written once the name and the gift panels are both done with, so
        // quitting during the intro shows them again at the next launch.
        introRunning_ = true;
        invoke("StopVideo", 9);
        // Level 1 is stored as well as applied, so the next launch reads 1 unless
        // ChangeGraphicQuality has stored another level.
        prefs.setInt(kQualityKey, 1);
        if (app) app->setQualityLevel(1);
        OnChangeNameBtnCLick();
        // The name and gift panels are open together from here; firstLaunchStepDone waits until
        // both are closed, in whichever order that happens.
        OpenAddCashFirstTime();
        showQualityMark(1);
    }
    ShowName(NameButton.get());
    showSoundChoice();
    if (CafeOpenClose) CafeOpenClose->sprite = CafeClose;
    ShowCash();
    if (PlayButton) {
        engine::GameObject& play = PlayButton->gameObject();
        engine::TweenManager& tw = world().tweens();
        tw.scale(play, engine::Vec3{0.9f, 0.9f, 0.9f}, 1.5f).setLoops(-1, engine::LoopType::Yoyo);
        tw.punchPosition(play, engine::Vec3{3, 2, 0}, 3, 10, 1, true)
            .setLoops(-1, engine::LoopType::Yoyo);
    }
    if (MonetizationManager* ads = MonetizationManager::instance.get()) {
        // A missing record counts as ads allowed. The rewarded video is requested outside this
        // test, because the player starts it by choice and is paid for it.
        if (!Gdata || !Gdata->RemoveAds) {
            ads->RequestInterstitialAds();
            if (!introRunning_) ads->showBannerAd();  // else once the intro is over
        }
        ads->RequestRewardBasedVideo();
    }
}

void MainMenuHandler::onDestroy() {
    // Credits still swelling on the label land now: leaving the menu must not lose money.
    if (!pending_.empty()) {
        // The list is emptied before the credits are booked, so a landCash that still arrives
        // finds no entry and can't pay twice. For example, with 1500 added and the menu gone 0.3 s
        // later, the swell has not ended and the 1500 is booked here.
        std::vector<PendingCredit> left;
        left.swap(pending_);
        if (GameData* data = record()) {
            for (const auto& c : left)
                landCredit(*data, c.amount);
            // One save after the loop covers all the credits.
            if (CloudProfileManager* cloud = CloudProfileManager::Instance.get())
                cloud->SendGameData();
        }
    }
    // A menu that never registered in awake must not clear the links of the one that did.
    if (instance.get() == this) instance.reset();
    if (shown.get() == this) shown.reset();
}

void MainMenuHandler::showQualityMark(int level) {
    // Levels 1 to 3, each marked on its button when the scene has both.
    if (level < 1 || level > 3) return;
    // Levels count from 1 and the lists from 0: level 2 puts GraphicsImage[1] on GraphicsBtn[1].
    // If either list has a single entry, 2 > 1 holds and nothing is marked.
    auto k = static_cast<size_t>(level);
    if (k > GraphicsBtn.size() || k > GraphicsImage.size()) return;
    if (engine::Image* img = firstChildImage(GraphicsBtn[k - 1].get()))
        img->sprite = GraphicsImage[k - 1];
}

void MainMenuHandler::clickSound() {
    links::playEffect(world(), &AudioClipsSource::GenericButtonClip);
}

// Takes the button's own graphic when that is an image, otherwise an image component on the same
// object, and does nothing when there is neither. The cast also gives null for a button without a
// graphic, so that case falls through to the second lookup.
void MainMenuHandler::setFace(engine::Button* button, const SpriteRef& face) {
    if (!button) return;
    auto* img = dynamic_cast<engine::Image*>(button->graphic());
    if (!img) img = button->gameObject().getComponent<engine::Image>();
    if (img) img->sprite = face;
}

void MainMenuHandler::OnChangeNameBtnCLick() {
    setActive(MainPanel, false);
    setActive(NamePanel, true);
    // The field starts with the name the player has, so SAVE keeps it unless it is changed.
    const GameData* data = record();
    // A player without a record or without a name gets an empty field.
    std::string name = data && data->PlayerName ? *data->PlayerName : std::string();
    // The input field is preferred; the label is written directly when no field owns it.
    if (engine::InputField* field = nameField())
        field->setText(name);
    else if (NameText)
        NameText->text = name;
}

// Climbs from NameText through its parents and accepts an input field only if its textComponent is
// this very label. Another field higher up is passed over, and null tells the caller to write the
// label itself.
engine::InputField* MainMenuHandler::nameField() const {
    if (!NameText) return nullptr;
    for (engine::GameObject* o = &NameText->gameObject(); o; o = o->parent())
        if (auto* field = o->getComponent<engine::InputField>())
            if (field->textComponent.get() == NameText.get()) return field;
    return nullptr;
}

// Called after a panel has been hidden, since it reads the panels' active state. If the name is
// saved while the gift is still open, giftOpen is true and nothing is written; closing the gift
// then stores 1. A panel the scene lacks counts as closed. The test of the stored value skips the
// write on later name changes, which come through CloseName too.
void MainMenuHandler::firstLaunchStepDone() {
    // Both first-launch panels done with: the next launch is a later one.
    bool nameOpen = NamePanel && NamePanel->activeSelf();
    bool giftOpen = AddCashFirstTimePanel && AddCashFirstTimePanel->activeSelf();
    if (!nameOpen && !giftOpen && world().prefs().getInt(kFirstTimeKey) == 0)
        world().prefs().setInt(kFirstTimeKey, 1);
}

namespace {

// Cuts blanks at both ends and keeps those inside: "  Ann Lee " has its first letter at 2 and its
// last at 8, so 8 - 2 + 1 = 7 characters remain, "Ann Lee".
std::string trimmed(const std::string& s) {
    const char* space = " \t\r\n";
    size_t a = s.find_first_not_of(space);
    // Text made of blanks alone must return here, because substr would throw when given npos as
    // its start.
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(space) - a + 1);
}

}  // namespace

// Settles the name in three steps: the trimmed input, else the stored name, else the fallback. The
// result goes to the record, the name button and the cloud profile. Without a record the button
// still shows it.
void MainMenuHandler::SaveName() {
    // Spaces at either end are slips of the keyboard, not part of the name.
    std::string name = trimmed(NameText ? NameText->text : std::string());
    GameData* data = record();
    // An empty field keeps the name the player already has; only a player without one is
    // called "anonymous".
    if (name.empty() && data && data->PlayerName && !data->PlayerName->empty())
        name = *data->PlayerName;
    if (name.empty()) name = "anonymous";
    if (data) {
        data->PlayerName = name;
        data->SetPlayerName = true;
    }
    // Hides the panel and, if the gift is closed as well, ends the first launch.
    CloseName();
    if (engine::Text* t = firstText(NameButton.get())) t->text = name;
    if (data) data->FirstTime = false;
    if (CloudProfileManager* cloud = CloudProfileManager::Instance.get()) {
        cloud->UpdatePlayerDisplayName();
        cloud->SendGameData();
    }
}

// Also called by the cloud profile after a merge that brought a player name, so it can run without
// SaveName. The panel must be hidden before firstLaunchStepDone looks at it.
void MainMenuHandler::CloseName() {
    setActive(NamePanel, false);
    setActive(MainPanel, true);
    if (Gdata) Gdata->FirstTime = false;
    firstLaunchStepDone();
}

// A missing name clears the label, so no placeholder text from the scene stays on it.
void MainMenuHandler::ShowName(engine::Button* b) {
    if (engine::Text* t = firstText(b))
        t->text = Gdata && Gdata->PlayerName ? *Gdata->PlayerName : std::string();
}

void MainMenuHandler::OpenAddCashFirstTime() {
    setActive(AddCashFirstTimePanel, true);
}

// The panel is hidden first so that firstLaunchStepDone sees it closed. The cloud profile passes 0
// to close the panel without giving money.
void MainMenuHandler::CloseAddCashFirstTime(int i) {
    setActive(AddCashFirstTimePanel, false);
    AddCash(i);
    firstLaunchStepDone();
}

// Reached straight from start on later launches and through the delayed call on the first one.
// Clearing introRunning_ before the banner is shown means a repeated call does not show it again.
// Music, video and canvas are handled the same way on both paths.
void MainMenuHandler::StopVideo() {
    if (introRunning_) {
        introRunning_ = false;
        // The banner waits for the intro: it never shows over the video.
        MonetizationManager* ads = MonetizationManager::instance.get();
        if (ads && (!Gdata || !Gdata->RemoveAds)) ads->showBannerAd();
    }
    links::playMusic(world(), &AudioClipsSource::MainMenuClip);
    if (engine::Camera* cam = engine::Camera::main(world()))
        if (auto* video = cam->gameObject().getComponent<engine::VideoPlayer>())
            video->setEnabled(false);
    if (canvas) canvas->setEnabled(true);
}

void MainMenuHandler::OpenSettings() {
    clickSound();
    setActive(SettingsPanel, true);
}

void MainMenuHandler::CloseSettings() {
    clickSound();
    setActive(SettingsPanel, false);
}

void MainMenuHandler::OpenInfo() {
    clickSound();
    setActive(MainPanel, false);
    setActive(InfoPanel, true);
}

void MainMenuHandler::CloseInfo() {
    clickSound();
    setActive(InfoPanel, false);
    setActive(MainPanel, true);
}

void MainMenuHandler::OpenLeaderboard() {
    clickSound();
    setActive(MainPanel, false);
    setActive(LeaderBoardPanel, true);
}

void MainMenuHandler::CloseLeaderboard() {
    clickSound();
    setActive(LeaderBoardPanel, false);
    setActive(MainPanel, true);
}

void MainMenuHandler::EffectsEnable() {
    effectStatus = !effectStatus;
    if (!EffectButtonEnable && !EffectButtonDisable) return;
    setFace(EffectsButton.get(), effectStatus ? EffectButtonEnable : EffectButtonDisable);
    if (SoundManager* sound = SoundManager::Instance(world())) {
        sound->EffectsEnabled(effectStatus);
        sound->PersistSetting();  // the choice holds at the next launch too
    }
}

void MainMenuHandler::MusicEnable() {
    musicStatus = !musicStatus;
    if (!MusicButtonEnable && !MusicButtonDisable) return;
    setFace(MusicButton.get(), musicStatus ? MusicButtonEnable : MusicButtonDisable);
    if (SoundManager* sound = SoundManager::Instance(world())) {
        sound->MusicEnabled(musicStatus);
        sound->PersistSetting();
    }
}

// Sets the flags and faces directly instead of calling EffectsEnable and MusicEnable, which would
// flip the choice and save it again. Both toggles start from the one flag _soundEnabled. Without a
// sound manager they keep the values the scene gave them.
void MainMenuHandler::showSoundChoice() {
    // The toggles start as the remembered choice, not always on.
    SoundManager* sound = SoundManager::Instance(world());
    if (!sound) return;
    effectStatus = musicStatus = sound->_soundEnabled;
    if (EffectButtonEnable || EffectButtonDisable)
        setFace(EffectsButton.get(), effectStatus ? EffectButtonEnable : EffectButtonDisable);
    if (MusicButtonEnable || MusicButtonDisable)
        setFace(MusicButton.get(), musicStatus ? MusicButtonEnable : MusicButtonDisable);
}

// Stores the level without applying it; start hands it to the application the next time the menu
// starts.
void MainMenuHandler::ChangeGraphicQuality(int i) {
    world().prefs().setInt(kQualityKey, i);
    openConfirmation(QualityTitle, QualityText);
}

void MainMenuHandler::OpenQuitConfirmation() {
    clickSound();
    openConfirmation(QuitTitle, QuitText);
}

// The words are set before the panel appears, so the previous question is never shown. A label the
// scene lacks is skipped.
void MainMenuHandler::openConfirmation(const std::string& title, const std::string& body) {
    // One panel asks both questions; each brings its own words.
    if (ConfirmationTitle) ConfirmationTitle->text = title;
    if (ConfirmationText) ConfirmationText->text = body;
    setActive(ConfirmationPanel, true);
}

// Answers both questions: after a quality change, too, confirming quits, and the stored level is
// applied at the next start.
void MainMenuHandler::ConfirmExit() {
    if (auto* app = world().get<engine::Application>()) app->quit();
}

// Takes nothing back: a level stored by ChangeGraphicQuality stays stored when the panel is
// cancelled.
void MainMenuHandler::CancelExit() {
    setActive(ConfirmationPanel, false);
}

void MainMenuHandler::MoreGamesButtonClick() {
    if (auto* app = world().get<engine::Application>()) app->openUrl(MoreAppAndroid);
    clickSound();
}

void MainMenuHandler::RateUsButtonClick() {
    if (auto* app = world().get<engine::Application>()) app->openUrl(RateUsAndroid);
    clickSound();
}

void MainMenuHandler::OpenPrivacyPolicy() {
    if (auto* app = world().get<engine::Application>()) app->openUrl(PrivacyPolicy);
}

void MainMenuHandler::WatchRewardedVideo() {
    clickSound();
    // The menu goes at the end of the play sequence, and with it the credit the video's end
    // would bring: no video starts then.
    if (playSequence_) {
        world().log().info("The rewarded video waits: the game is on its way to the levels");
        return;
    }
    if (MonetizationManager* ads = MonetizationManager::instance.get())
        ads->ShowRewardedVideoMediation();
}

// The time scale returns to 1 whatever it was during the video. The reward goes through AddCash,
// so with a label on screen the balance changes when the swell ends and not at once.
void MainMenuHandler::OnWatchVideoSuccessfully() {
    world().time().setTimeScale(1);
    setActive(MainPanel, true);
    AddCash(world().random().range(1000, 2000));
    links::playEffect(world(), &AudioClipsSource::RewardedVideoWatched);
}

void MainMenuHandler::OnPlayBtnClick() {
    // One play sequence at a time: a second tap while the sign turns changes nothing.
    if (playSequence_) return;
    // Nothing sets this back to false: once play is pressed the menu is on its way out.
    // WatchRewardedVideo reads it too.
    playSequence_ = true;
    // Without a sign to turn, the delay before the level scene is all that remains of the
    // sequence.
    if (!CafeOpenClose) {
        invoke("ToLevel", 1);
        return;
    }
    // The callbacks can run after the menu has gone, so they hold a Ref and test it at each step;
    // a plain this pointer would dangle.
    engine::Ref<MainMenuHandler> self(this);
    engine::GameObject& sign = CafeOpenClose->gameObject();
    world()
        .tweens()
        .scale(sign, engine::Vec3{0, 0, 0}, 0.6f)
        .setEase(engine::Ease::InBounce)
        .onComplete([self] {
            // The sign is tested again because it can go away during the tween, separately from
            // the menu.
            if (!self || !self->CafeOpenClose) return;
            // The sprite changes while the sign is scaled to zero, so the swap itself is not seen.
            // The whole sequence takes 0.6 to shrink, 0.6 to grow and a delay of 1, that is 2.2.
            self->CafeOpenClose->sprite = self->CafeOpen;
            self->world()
                .tweens()
                .scale(self->CafeOpenClose->gameObject(), engine::Vec3{1, 1, 1}, 0.6f)
                .setEase(engine::Ease::OutBounce)
                .onComplete([self] {
                    if (self) self->invoke("ToLevel", 1);
                });
        });
}

void MainMenuHandler::ToLevel() {
    if (MonetizationManager* ads = MonetizationManager::instance.get()) ads->showInterstitialAd();
    changeScene(world(), "Level");
}

// Queues the credit under its own id and leaves the booking to landCash. The ids keep overlapping
// credits apart: two calls with 500 get, say, 1 and 2, and each lands once although the amounts
// are equal.
void MainMenuHandler::AddCash(int amount) {
    int id = nextCredit_++;
    // The entry must be queued before the tween or the direct landCash call, which both find it by
    // id.
    pending_.push_back({id, amount});
    // CashUnderWay rises at once, while booking the money is left to landCredit.
    if (GameData* data = record()) data->CashUnderWay += amount;
    // With no label there is no swell to wait for, so the credit lands within this call.
    if (!CashText) {
        landCash(id);
        return;
    }
    engine::Ref<MainMenuHandler> self(this);
    world()
        .tweens()
        .scale(CashText->gameObject(), engine::Vec3{1.5f, 1.5f, 1.5f}, kSwellSeconds)
        .setEase(engine::Ease::OutBounce)
        .onComplete([self, id] {
            if (self) self->landCash(id);
        });
}

// Books one queued credit, then refreshes the label, shrinks it back and saves.
void MainMenuHandler::landCash(int id) {
    auto it = std::find_if(pending_.begin(), pending_.end(),
                           [id](const PendingCredit& c) { return c.id == id; });
    // The id is missing when onDestroy has already taken the credit; booking it again would pay
    // twice.
    if (it == pending_.end()) return;
    // Copied out first, because the erase below invalidates the iterator.
    int amount = it->amount;
    pending_.erase(it);
    if (GameData* data = record()) landCredit(*data, amount);
    links::playEffect(world(), &AudioClipsSource::AddCash);
    // Comes after landCredit so that the label shows the new balance.
    ShowCash();
    if (CashText)
        world()
            .tweens()
            .scale(CashText->gameObject(), engine::Vec3{1, 1, 1}, kSwellSeconds)
            .setEase(engine::Ease::InBounce);
    if (CloudProfileManager* cloud = CloudProfileManager::Instance.get()) cloud->SendGameData();
}

// Also called after a cloud merge that raised the cash. Without a record the label keeps its text.
void MainMenuHandler::ShowCash() {
    const GameData* data = record();
    if (CashText && data) CashText->text = std::to_string(data->Cash);
}

void MainMenuHandler::EnableWatchVideoButton() {
    if (WatchVideoBtn) WatchVideoBtn->interactable = true;
}

// Called by the cloud profile when leaderboard rows have arrived; nothing in this class disables
// the button again.
void MainMenuHandler::EnableLeaderboardButton() {
    if (LeaderBoardBtn) LeaderBoardBtn->interactable = true;
}

void MainMenuHandler::describe(engine::TypeBuilder<MainMenuHandler>& t) {
    using M = MainMenuHandler;
    // The registered names are strings of their own: renaming a member does not rename its entry
    // here.
    t.field("Gdata", &M::Gdata)
        .field("canvas", &M::canvas)
        .field("MainPanel", &M::MainPanel)
        .field("NamePanel", &M::NamePanel)
        .field("SettingsPanel", &M::SettingsPanel)
        .field("InfoPanel", &M::InfoPanel)
        .field("ConfirmationPanel", &M::ConfirmationPanel)
        .field("ConfirmationTitle", &M::ConfirmationTitle)
        .field("ConfirmationText", &M::ConfirmationText)
        .field("QuitTitle", &M::QuitTitle)
        .field("QuitText", &M::QuitText)
        .field("QualityTitle", &M::QualityTitle)
        .field("QualityText", &M::QualityText)
        .field("LeaderBoardPanel", &M::LeaderBoardPanel)
        .field("AddCashFirstTimePanel", &M::AddCashFirstTimePanel)
        .field("NameButton", &M::NameButton)
        .field("PlayButton", &M::PlayButton)
        .field("EffectsButton", &M::EffectsButton)
        .field("MusicButton", &M::MusicButton)
        .field("LeaderBoardBtn", &M::LeaderBoardBtn)
        .field("WatchVideoBtn", &M::WatchVideoBtn)
        .field("GraphicsBtn", &M::GraphicsBtn)
        .field("CafeOpenClose", &M::CafeOpenClose)
        .field("CafeOpen", &M::CafeOpen)
        .field("CafeClose", &M::CafeClose)
        .field("EffectButtonEnable", &M::EffectButtonEnable)
        .field("EffectButtonDisable", &M::EffectButtonDisable)
        .field("MusicButtonEnable", &M::MusicButtonEnable)
        .field("MusicButtonDisable", &M::MusicButtonDisable)
        .field("GraphicsImage", &M::GraphicsImage)
        .field("NameText", &M::NameText)
        .field("CashText", &M::CashText)
        .field("effectStatus", &M::effectStatus)
        .field("musicStatus", &M::musicStatus)
        .field("PrivacyPolicy", &M::PrivacyPolicy)
        .field("RateUsAndroid", &M::RateUsAndroid)
        .field("MoreAppAndroid", &M::MoreAppAndroid)
        .op("OnChangeNameBtnCLick", &M::OnChangeNameBtnCLick)
        .op("SaveName", &M::SaveName)
        .op("CloseName", &M::CloseName)
        .op("ShowName", &M::ShowName)
        .op("OpenAddCashFirstTime", &M::OpenAddCashFirstTime)
        .op("CloseAddCashFirstTime", &M::CloseAddCashFirstTime)
        .op("StopVideo", &M::StopVideo)
        .op("OpenSettings", &M::OpenSettings)
        .op("CloseSettings", &M::CloseSettings)
        .op("OpenInfo", &M::OpenInfo)
        .op("CloseInfo", &M::CloseInfo)
        .op("OpenLeaderboard", &M::OpenLeaderboard)
        .op("CloseLeaderboard", &M::CloseLeaderboard)
        .op("EffectsEnable", &M::EffectsEnable)
        .op("MusicEnable", &M::MusicEnable)
        .op("ChangeGraphicQuality", &M::ChangeGraphicQuality)
        .op("ConfirmExit", &M::ConfirmExit)
        .op("OpenQuitConfirmation", &M::OpenQuitConfirmation)
        .op("CancelExit", &M::CancelExit)
        .op("MoreGamesButtonClick", &M::MoreGamesButtonClick)
        .op("RateUsButtonClick", &M::RateUsButtonClick)
        .op("OpenPrivacyPolicy", &M::OpenPrivacyPolicy)
        .op("WatchRewardedVideo", &M::WatchRewardedVideo)
        .op("OnWatchVideoSuccessfully", &M::OnWatchVideoSuccessfully)
        .op("OnPlayBtnClick", &M::OnPlayBtnClick)
        .op("ToLevel", &M::ToLevel)
        .op("AddCash", &M::AddCash)
        .statics("instance", [] { return instance; });
}

}  // namespace game
