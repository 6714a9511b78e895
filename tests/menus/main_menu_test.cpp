// The main menu on its real scene: first and later launches, the name entry, the gift and
// the cash label, settings, the rewarded video's credit and the play sequence.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/application.h"
#include "engine/render/video_player.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "game/ads/monetization_manager.h"
#include "game/audio/sound_manager.h"
#include "game/menus/main_menu_handler.h"
#include "game/online/cloud_profile_manager.h"
#include "game/state/stored_form.h"
#include "tests/menus/menu_world.h"

namespace {

using game::MainMenuHandler;
using menutest::MenuWorld;
using services::ads::ShowResult;

// Runs the main menu scene with scripted ads and drives it mostly by taps, checking panels,
// labels, sounds, the record and the preferences. A plain MenuWorld is a first launch, where the
// canvas is off for a 9 s intro, so those tests wait 9.1 s before tapping. laterLaunch goes
// straight to the menu. Cash credits land only after the label's animation, so tests on cash move
// time past it before reading the balance. Where no control leads to a case, the test calls the
// handler itself through menu().
const std::string kMain = "Canvas/MainPanel";
const std::string kSettings = "Canvas/SettingsPanel/Window";

// Any stored FirstTime other than 0 would not be a first launch's value; 1 skips the intro, the
// name panel and the gift. The quality is captured by value because the function runs after this
// one has returned.
MenuWorld::Options laterLaunch(int quality = 2) {
    MenuWorld::Options o;
    o.prefs = [quality](engine::Preferences& p) {
        p.setInt("FirstTime", 1);
        p.setInt("Quality", quality);
    };
    return o;
}

// Refers to the menu now in the scene, so call it only while the main menu is loaded, and do not
// keep the reference past a scene change.
MainMenuHandler& menu() {
    return *MainMenuHandler::instance;
}

// Gives an empty string when the image is missing or has no sprite, so a wrong path shows up as a
// failed comparison and not as a crash.
std::string spriteOf(MenuWorld& w, const std::string& path) {
    auto* img = w.get<engine::Image>(path);
    return img && img->sprite ? img->sprite.path() : "";
}

// Counts whole entries that are equal, not entries that contain the text.
int count(const std::vector<std::string>& v, const std::string& s) {
    return static_cast<int>(std::count(v.begin(), v.end(), s));
}

// The name and gift panels are already active under the hidden canvas, and the menu music waits
// until the intro is over.
TEST(MainMenu, FirstLaunchPlaysTheIntroOverTheNameAndGiftPanels) {
    MenuWorld w;
    EXPECT_TRUE(w.active("Canvas/NamePanel"));
    EXPECT_TRUE(w.active("Canvas/AddCashFirstTimePanel"));
    EXPECT_FALSE(w.active(kMain));
    EXPECT_FALSE(w.get<engine::Canvas>("Canvas")->enabled());
    EXPECT_TRUE(w.get<engine::VideoPlayer>("Main Camera")->isPlaying());
    EXPECT_EQ(w.world->prefs().getInt("FirstTime"), 0) << "until the name and gift are done";
    // With nothing stored, the first launch writes quality 1 itself and applies it at once.
    EXPECT_EQ(w.world->prefs().getInt("Quality"), 1);
    EXPECT_EQ(w.world->get<engine::Application>()->qualityLevel(), 1);
    EXPECT_EQ(spriteOf(w, kSettings + "/Quality1/Face"), "textures/ui/quality_1_selected.png");

    w.seconds(8.9);
    EXPECT_FALSE(w.get<engine::Canvas>("Canvas")->enabled()) << "the intro runs its 9 s";
    EXPECT_EQ(count(w.audio(), "music play MainMenuClip"), 0);
    // The time is now 9.1 s, just past the end of the intro.
    w.seconds(0.2);
    EXPECT_TRUE(w.get<engine::Canvas>("Canvas")->enabled());
    EXPECT_FALSE(w.get<engine::VideoPlayer>("Main Camera")->enabled());
    EXPECT_EQ(count(w.audio(), "music play MainMenuClip"), 1);
    EXPECT_TRUE(w.record().FirstTime) << "until the name panel closes";
}

// A later launch must show the menu, its music and the stored quality without any time passing in
// the test.
TEST(MainMenu, ALaterLaunchOpensOnTheMenuWithTheStoredQuality) {
    MenuWorld w(laterLaunch(3));
    EXPECT_TRUE(w.get<engine::Canvas>("Canvas")->enabled());
    EXPECT_FALSE(w.get<engine::VideoPlayer>("Main Camera")->enabled());
    EXPECT_TRUE(w.active(kMain));
    EXPECT_FALSE(w.active("Canvas/NamePanel"));
    EXPECT_FALSE(w.active("Canvas/AddCashFirstTimePanel"));
    EXPECT_EQ(w.world->get<engine::Application>()->qualityLevel(), 3);
    EXPECT_EQ(spriteOf(w, kSettings + "/Quality3/Face"), "textures/ui/quality_3_selected.png");
    // Quality 1 is the first launch's default, so this makes sure its face is not left marked
    // beside the stored choice.
    EXPECT_EQ(spriteOf(w, kSettings + "/Quality1/Face"), "textures/ui/quality_1.png");
    EXPECT_EQ(spriteOf(w, kMain + "/PlayButton/CafeSign"), "textures/ui/cafe_closed.png");
    EXPECT_EQ(w.get<engine::Text>(kMain + "/CashBox/CashText")->text,
              std::to_string(w.record().Cash));
    EXPECT_EQ(count(w.audio(), "music play MainMenuClip"), 1);
}

TEST(MainMenu, SavingANameStoresItTrimmedOrAnonymousAndPublishesIt) {
    // typed goes into the field, stored is the name expected in the record, and count is what the
    // limit label shows before saving.
    struct Case {
        std::string typed, stored, count;
    };
    // The label counts characters, not bytes, and includes the spaces that saving later trims: the
    // second name has 15 with its accents and emoji. The last one is cut at 20 characters, which
    // leaves a space at the end that trimming removes. A name of only spaces becomes anonymous.
    for (const Case& c :
         {Case{"", "anonymous", "0/20"}, Case{"  Zoë's 🎮 Café ", "Zoë's 🎮 Café", "15/20"},
          Case{"   ", "anonymous", "3/20"},
          Case{"A name far too long for the field", "A name far too long", "20/20"}}) {
        // Every case gets a new world, because saving a name ends the state that the next case has
        // to start from.
        MenuWorld w;
        w.seconds(9.1);
        w.get<engine::InputField>("Canvas/NamePanel/Window/NameInput")->typeText(c.typed);
        // The field shows how much of its limit is used.
        EXPECT_EQ(w.get<engine::Text>("Canvas/NamePanel/Window/NameLimit")->text, c.count);
        EXPECT_EQ(w.tap("Canvas/NamePanel/Window/SaveButton"),
                  "Canvas/NamePanel/Window/SaveButton");
        EXPECT_EQ(w.record().PlayerName, c.stored);
        EXPECT_TRUE(w.record().SetPlayerName);
        EXPECT_FALSE(w.record().FirstTime);
        EXPECT_FALSE(w.active("Canvas/NamePanel"));
        EXPECT_TRUE(w.active(kMain));
        EXPECT_EQ(w.get<engine::Text>(kMain + "/NameButton/Name")->text, c.stored);
        EXPECT_TRUE(w.logged("Setting player display name"));
        // The saved copy is parsed back from the preference, which shows that the name was written
        // out and not only changed in memory.
        auto saved = game::readStoredForm(w.world->prefs().getString("GameData"));
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->data.PlayerName, c.stored);
    }
}

TEST(MainMenu, TheGiftLandsWhenTheLabelAnimationEnds) {
    MenuWorld w;
    w.seconds(9.1);
    // Skipping the name clears the record's FirstTime flag, while the gift panel still waits to be
    // collected.
    w.tap("Canvas/NamePanel/Window/SkipButton");
    EXPECT_FALSE(w.record().FirstTime);
    int before = w.record().Cash;
    EXPECT_EQ(w.tap("Canvas/AddCashFirstTimePanel/Window/CollectButton"),
              "Canvas/AddCashFirstTimePanel/Window/CollectButton");
    EXPECT_FALSE(w.active("Canvas/AddCashFirstTimePanel"));
    // The credit lands between 0.55 s and 0.65 s after the tap; until then both the record and the
    // label keep the old amount.
    w.seconds(0.55);
    EXPECT_EQ(w.record().Cash, before) << "the label swells first";
    EXPECT_EQ(w.get<engine::Text>(kMain + "/CashBox/CashText")->text, std::to_string(before));
    w.seconds(0.1);
    EXPECT_EQ(w.record().Cash, before + 100000);
    EXPECT_EQ(w.get<engine::Text>(kMain + "/CashBox/CashText")->text,
              std::to_string(before + 100000));
    EXPECT_EQ(count(w.audio(), "effects oneshot AddCash"), 1);
    auto saved = game::readStoredForm(w.world->prefs().getString("GameData"));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->data.Cash, before + 100000) << "the menu's credit is saved when it lands";
}

// Covers a scene change while the credit's animation is still running: the amount must be paid and
// saved even though the label that was to show it is gone.
TEST(MainMenu, ACreditStillSwellingWhenTheMenuGoesIsNotLost) {
    MenuWorld w(laterLaunch());
    int before = w.record().Cash;
    menu().AddCash(1500);
    // Five frames are enough to start the animation but far too few to finish it.
    w.frames(5);
    w.world->loadScene("Level");
    w.frames(1);
    EXPECT_EQ(w.record().Cash, before + 1500);
    auto saved = game::readStoredForm(w.world->prefs().getString("GameData"));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->data.Cash, before + 1500);
}

// 2147483000 plus 1999 would be 2147484999, more than a 32-bit int can hold, so the balance must
// stop at 2147483647 and not wrap to a negative amount.
TEST(MainMenu, TheBalanceStopsAtItsLargestValue) {
    MenuWorld::Options o = laterLaunch();
    o.record = [](game::GameData& r) { r.Cash = 2147483000; };
    MenuWorld w(o);
    menu().AddCash(1999);
    w.seconds(0.7);
    EXPECT_EQ(w.record().Cash, 2147483647);
}

TEST(MainMenu, SoundTogglesFlipTheirFaceAndTheSoundManager) {
    MenuWorld w(laterLaunch());
    w.tap(kMain + "/SettingsButton");
    ASSERT_TRUE(w.active("Canvas/SettingsPanel"));
    // The main panel stays active below the settings, unlike with the info page, which hides it.
    EXPECT_TRUE(w.active(kMain)) << "settings open over the main panel";
    w.tap(kSettings + "/EffectsButton");
    EXPECT_FALSE(menu().effectStatus);
    EXPECT_EQ(spriteOf(w, kSettings + "/EffectsButton"), "textures/ui/effects_off.png");
    game::SoundManager* sound = game::SoundManager::Instance(*w.world);
    // The flag, the face and the sound manager are checked separately, since each of them has to
    // follow the tap.
    EXPECT_FALSE(sound->EffectsEnabled());
    w.tap(kSettings + "/EffectsButton");
    EXPECT_TRUE(menu().effectStatus);
    EXPECT_TRUE(sound->EffectsEnabled());
    EXPECT_EQ(spriteOf(w, kSettings + "/EffectsButton"), "textures/ui/effects_on.png");

    // With no faces authored only the flag changes.
    menu().MusicButtonEnable = {};
    menu().MusicButtonDisable = {};
    w.tap(kSettings + "/MusicButton");
    EXPECT_FALSE(menu().musicStatus);
    EXPECT_TRUE(sound->MusicEnabled());
    EXPECT_EQ(spriteOf(w, kSettings + "/MusicButton"), "textures/ui/music_on.png");
}

// A new quality is only stored: the engine keeps running at level 1 and the tapped face is not
// marked as selected. The panel that offers to quit opens because the choice takes hold at the
// next start.
TEST(MainMenu, AQualityChoiceIsStoredForTheNextStartAndOffersToQuit) {
    MenuWorld w(laterLaunch(1));
    w.tap(kMain + "/SettingsButton");
    w.tap(kSettings + "/Quality3");
    EXPECT_EQ(w.world->prefs().getInt("Quality"), 3);
    EXPECT_EQ(w.world->get<engine::Application>()->qualityLevel(), 1);
    EXPECT_EQ(spriteOf(w, kSettings + "/Quality3/Face"), "textures/ui/quality_3.png");
    EXPECT_TRUE(w.active("Canvas/ConfirmationPanel"));
    // Staying must close the panel without asking the application to quit, and the settings' own
    // quit button must then be able to open it again.
    w.tap("Canvas/ConfirmationPanel/Window/StayButton");
    EXPECT_FALSE(w.active("Canvas/ConfirmationPanel"));
    EXPECT_FALSE(w.world->get<engine::Application>()->quitRequested());
    w.tap(kSettings + "/QuitButton");
    EXPECT_TRUE(w.active("Canvas/ConfirmationPanel"));
    w.tap("Canvas/ConfirmationPanel/Window/QuitButton");
    EXPECT_TRUE(w.world->get<engine::Application>()->quitRequested());
}

TEST(MainMenu, PagesAndLinks) {
    MenuWorld w(laterLaunch());
    w.tap(kMain + "/InfoButton");
    EXPECT_TRUE(w.active("Canvas/InfoPanel"));
    EXPECT_FALSE(w.active(kMain));
    w.tap("Canvas/InfoPanel/Window/BackButton");
    EXPECT_TRUE(w.active(kMain));
    EXPECT_EQ(w.tap(kMain + "/LeaderBoardBtn"), "") << "no rows yet: the button is off";
    // Stands in for the arrival of leaderboard rows, which is what turns the button on.
    menu().EnableLeaderboardButton();
    w.tap(kMain + "/LeaderBoardBtn");
    EXPECT_TRUE(w.active("Canvas/LeaderBoardPanel"));
    w.tap("Canvas/LeaderBoardPanel/Window/BackButton");
    EXPECT_TRUE(w.active(kMain));
    // Four clicks: info and its back button, leaderboard and its back button. The tap on the
    // button that was off made no sound.
    EXPECT_EQ(count(w.audio(), "effects oneshot GenericButtonClip"), 4);

    w.tap(kMain + "/SettingsButton");
    w.tap(kSettings + "/PrivacyButton");
    w.tap(kSettings + "/RateButton");
    w.tap(kSettings + "/StoreButton");
    // The addresses are read from the menu's own fields, so the test holds whatever they are set
    // to.
    EXPECT_TRUE(w.logged("Opening web address: " + menu().PrivacyPolicy));
    EXPECT_TRUE(w.logged("Opening web address: " + menu().RateUsAndroid));
    EXPECT_TRUE(w.logged("Opening web address: " + menu().MoreAppAndroid));
}

TEST(MainMenu, AFinishedVideoCreditsBetween1000And1999) {
    MenuWorld w(laterLaunch());
    // Sets the scripted ads so that a show ends as finished, the result that earns the credit.
    w.ads->script(true, ShowResult::Finished);
    w.seconds(1);  // the watch lets the button on
    ASSERT_TRUE(w.get<engine::Button>(kMain + "/WatchVideoBtn")->interactable);
    // The credit varies from one video to the next, so several rounds are run against the same
    // limits.
    for (int round = 0; round < 5; ++round) {
        int before = w.record().Cash;
        EXPECT_EQ(w.tap(kMain + "/WatchVideoBtn"), kMain + "/WatchVideoBtn");
        w.seconds(1.5);
        // At 1.5 s the ad is still up and covers the menu, so the tap finds no control and cannot
        // start a second video.
        EXPECT_EQ(w.tap(kMain + "/WatchVideoBtn"), "") << "nothing under the ad takes a tap";
        w.seconds(2.5);
        int gained = w.record().Cash - before;
        // Both ends are allowed, 1000 as well as 1999.
        EXPECT_GE(gained, 1000);
        EXPECT_LE(gained, 1999);
        // Gives the button time to come back on, because the next round starts with a tap that
        // must reach it.
        w.seconds(4);
    }
    EXPECT_EQ(count(w.audio(), "effects oneshot RewardedVideoWatched"), 5);
    // After the last video the game has to be running at normal speed again.
    EXPECT_EQ(w.world->time().timeScale(), 1.0f);
}

// One tap starts a timed sequence: the sign turns, then the scene changes. A second tap must not
// start it again.
TEST(MainMenu, ThePlaySequenceTurnsTheSignAndReachesLevelSelection) {
    MenuWorld w(laterLaunch());
    w.ads->script(true, ShowResult::Finished);
    w.seconds(1);
    EXPECT_EQ(w.tap(kMain + "/PlayButton"), kMain + "/PlayButton");
    w.tap(kMain + "/PlayButton");  // a second tap changes nothing
    w.seconds(0.65);
    EXPECT_EQ(spriteOf(w, kMain + "/PlayButton/CafeSign"), "textures/ui/cafe_open.png");
    // The time since the first tap is now 2.15 s; the next step makes it 2.25 s, just past the
    // change at 2.2 s.
    w.seconds(1.5);
    EXPECT_EQ(w.scene(), "MainMenu") << "2.2 s after the tap, not before";
    w.seconds(0.1);
    EXPECT_EQ(w.scene(), "Level");
    // Being logged once shows that the second tap did not run the sequence twice.
    EXPECT_EQ(w.world->log().count("SHOW AD XXX"), 1u);
    // The full-screen ad is looked for one frame after the scene change, so it appears over the
    // level selection.
    w.frames(1);
    EXPECT_TRUE(w.ads->overlay().fullScreen);
}

// Removing ads takes away the banner and the ad between scenes, but not the video that the player
// chooses to watch for cash.
TEST(MainMenu, RemovedAdsMeanNoBannerNoInterstitialButVideosStillPay) {
    MenuWorld::Options o = laterLaunch();
    o.record = [](game::GameData& r) { r.RemoveAds = true; };
    MenuWorld w(o);
    w.ads->script(true, ShowResult::Finished);
    w.seconds(1);
    EXPECT_TRUE(w.ads->overlay().banners.empty());
    EXPECT_FALSE(game::MonetizationManager::instance->interstitial);
    int before = w.record().Cash;
    w.tap(kMain + "/WatchVideoBtn");
    w.seconds(4);
    EXPECT_GE(w.record().Cash - before, 1000);
    w.tap(kMain + "/PlayButton");
    // Just past the 2.2 s of the play sequence, which runs its usual time with or without an ad.
    w.seconds(2.3);
    EXPECT_EQ(w.scene(), "Level");
    w.frames(1);
    EXPECT_FALSE(w.ads->overlay().fullScreen);
    EXPECT_FALSE(w.logged("SHOW AD XXX"));
}

TEST(MainMenu, ABannerShowsAtTheBottomWhenAdsAreOn) {
    MenuWorld w(laterLaunch());
    // No result is given, since this test shows no video; only the banner matters here.
    w.ads->script(true, std::nullopt);
    w.frames(2);
    auto banners = w.ads->overlay().banners;
    ASSERT_EQ(banners.size(), 1u);
    EXPECT_EQ(banners[0].position, services::ads::AdPosition::Bottom);
    EXPECT_TRUE(w.active("AdOverlay/BannerBottom"));
}

// A record merged from the cloud has to reach a menu that is already open: labels change and
// first-launch panels close without reloading the scene.
TEST(MainMenu, AMergedRecordShowsOnTheLiveMenu) {
    MenuWorld w;
    w.seconds(9.1);
    // This is a copy, so the edits below do not touch the live record until it is handed over.
    game::GameData stored = w.record();
    stored.Cash = w.record().Cash + 777;
    stored.SetPlayerName = true;
    stored.PlayerName = "Merged";
    stored.FirstTime = false;
    int before = w.record().Cash;
    // The edited copy goes in as its stored text, under the key that the game saves to.
    game::CloudProfileManager::Instance->UpdateDataLocally(game::toStoredForm(stored), "GameData");
    EXPECT_EQ(w.get<engine::Text>(kMain + "/CashBox/CashText")->text, std::to_string(before + 777));
    EXPECT_EQ(w.get<engine::Text>(kMain + "/NameButton/Name")->text, "Merged");
    EXPECT_FALSE(w.active("Canvas/NamePanel"));
    EXPECT_FALSE(w.active("Canvas/AddCashFirstTimePanel"));
    // A credit takes about 0.6 s to land, so after 1 s a gift paid by mistake would show in the
    // balance.
    w.seconds(1);
    EXPECT_EQ(w.record().Cash, before + 777) << "the gift panel closes with no gift";
}

}  // namespace

TEST(MainMenu, TheFirstLaunchIsOverOnlyWhenTheNameAndTheGiftAreDone) {
    MenuWorld w;
    w.seconds(9.1);
    w.tap("Canvas/NamePanel/Window/SkipButton");
    // Skipping the name alone must not set the preference; otherwise a player who quits here would
    // lose the gift at the next start.
    EXPECT_EQ(w.world->prefs().getInt("FirstTime"), 0) << "the gift is still to come";
    w.tap("Canvas/AddCashFirstTimePanel/Window/CollectButton");
    EXPECT_EQ(w.world->prefs().getInt("FirstTime"), 1);
}

// A banner is ready from the start, but may show only when the intro ends at 9 s: none at 8.9 s,
// one at 9.2 s.
TEST(MainMenu, NoBannerOverTheIntro) {
    MenuWorld w;
    w.ads->script(true, std::nullopt);
    w.seconds(8.9);
    EXPECT_TRUE(w.ads->overlay().banners.empty());
    w.seconds(0.3);
    EXPECT_EQ(w.ads->overlay().banners.size(), 1u);
}

TEST(MainMenu, TheNamePanelShowsTheNameAndSaveKeepsIt) {
    MenuWorld::Options o = laterLaunch();
    o.record = [](game::GameData& r) {
        r.PlayerName = "Robin";
        r.SetPlayerName = true;
    };
    MenuWorld w(o);
    auto* field = w.get<engine::InputField>("Canvas/NamePanel/Window/NameInput");
    // The first round saves the name as it is shown and the second saves an empty field. Both must
    // keep Robin: an empty field turns into anonymous only when no name has been set before.
    for (bool cleared : {false, true}) {
        w.tap(kMain + "/NameButton");
        ASSERT_TRUE(w.active("Canvas/NamePanel"));
        EXPECT_EQ(field->text(), "Robin");
        if (cleared) field->setText("");
        w.tap("Canvas/NamePanel/Window/SaveButton");
        EXPECT_EQ(w.record().PlayerName, "Robin") << "cleared: " << cleared;
        EXPECT_EQ(w.get<engine::Text>(kMain + "/NameButton/Name")->text, "Robin");
    }
}

TEST(MainMenu, QuitAndTheQualityChangeEachAskInTheirOwnWords) {
    MenuWorld w(laterLaunch());
    auto* title = w.get<engine::Text>("Canvas/ConfirmationPanel/Window/Title");
    auto* body = w.get<engine::Text>("Canvas/ConfirmationPanel/Window/Body");
    w.tap(kMain + "/SettingsButton");
    w.tap(kSettings + "/QuitButton");
    // Both uses share the same two labels, so the quit wording is copied here before the quality
    // change replaces it.
    std::string quitWords = title->text + body->text;
    EXPECT_EQ(title->text, menu().QuitTitle);
    w.tap("Canvas/ConfirmationPanel/Window/StayButton");
    w.tap(kSettings + "/Quality3");
    EXPECT_EQ(title->text, menu().QualityTitle);
    EXPECT_EQ(body->text, menu().QualityText);
    EXPECT_NE(title->text + body->text, quitWords);
    // An empty text could still pass the comparisons above, so both bodies are checked for having
    // words at all.
    EXPECT_FALSE(menu().QuitText.empty() || menu().QualityText.empty());
}

TEST(MainMenu, NoVideoStartsDuringThePlaySequence) {
    MenuWorld w(laterLaunch());
    w.ads->script(true, ShowResult::Finished);
    w.seconds(1);
    w.tap(kMain + "/PlayButton");
    // The sequence takes 2.2 s, so the call comes while it is still running.
    w.seconds(0.3);
    menu().WatchRewardedVideo();  // as the button would
    w.frames(1);
    EXPECT_FALSE(w.ads->overlay().fullScreen);
    EXPECT_TRUE(w.logged("The rewarded video waits: the game is on its way to the levels"));
}

TEST(MainMenu, TheSoundChoiceIsKeptForTheNextLaunch) {
    std::string stored;
    {
        // The block destroys the first world before the second is made. The menu is reached
        // through a static instance, so two worlds alive together would mix.
        MenuWorld w(laterLaunch());
        w.tap(kMain + "/SettingsButton");
        w.tap(kSettings + "/MusicButton");
        stored = w.world->prefs().getString("sounds_settings_key");
    }
    EXPECT_EQ(stored, "False");
    MenuWorld::Options o = laterLaunch();
    // This replaces the function laterLaunch had set and does not add to it, so FirstTime has to
    // be set again here.
    o.prefs = [](engine::Preferences& p) {
        p.setInt("FirstTime", 1);
        p.setString("sounds_settings_key", "False");
    };
    MenuWorld w(o);
    EXPECT_FALSE(game::SoundManager::Instance(*w.world)->MusicEnabled());
    EXPECT_FALSE(menu().musicStatus);
    EXPECT_EQ(spriteOf(w, kSettings + "/MusicButton"), "textures/ui/music_off.png");
    // With music stored as off, the menu's clip is not even started at launch.
    EXPECT_EQ(count(w.audio(), "music play MainMenuClip"), 0);
}
