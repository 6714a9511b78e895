// The settings' second page, worked by taps: look speed and inversion, volumes, the
// frame-rate cap and full screen take effect at once, stay in the preferences, and hold
// from the first frame of the next launch.
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/core/application.h"
#include "engine/input/input.h"
#include "engine/ui/graphic.h"
#include "game/audio/sound_manager.h"
#include "game/state/player_settings.h"
#include "tests/menus/menu_world.h"

namespace {

using menutest::MenuWorld;

// Works the controls page by taps and follows each setting to its label, to the engine object it
// drives and to the preferences. The first test opens the page from the main menu through the
// settings, changes every control and then checks all three places. The second fills the
// preferences before launch and checks the engine without opening a page, then loads the settings
// directly with a stored frame rate that is not accepted. Both start as a later launch, so that no
// intro stands in the way. Paths on the page are appended to this prefix, which therefore ends in
// a slash.
const std::string kPage = "Canvas/ControlsPanel/Window/";

// Builds a launch with the first-time steps already done. The extra preferences are set last, so a
// test can override the default, and an empty function is skipped because calling one would throw.
// It is captured by value because it runs after this function has returned.
MenuWorld::Options laterLaunch(std::function<void(engine::Preferences&)> more = {}) {
    MenuWorld::Options o;
    o.prefs = [more](engine::Preferences& p) {
        p.setInt("FirstTime", 1);
        if (more) more(p);
    };
    return o;
}

// The pointer is used unchecked, so the path must name an existing text on the page.
std::string label(MenuWorld& w, const std::string& path) {
    return w.get<engine::Text>(kPage + path)->text;
}

}  // namespace

TEST(ControlsPanel, EveryChangeTakesEffectAtOnceAndIsKept) {
    MenuWorld w(laterLaunch());
    w.tap("Canvas/MainPanel/SettingsButton");
    w.frames(1);
    // tap returns the path of the control that took the touch, so this also proves that nothing
    // lies over the button.
    EXPECT_EQ(w.tap("Canvas/SettingsPanel/Window/ControlsButton"),
              "Canvas/SettingsPanel/Window/ControlsButton");
    w.frames(1);
    ASSERT_TRUE(w.active("Canvas/ControlsPanel"));
    EXPECT_EQ(label(w, "LookValue"), "5");
    EXPECT_EQ(label(w, "FrameRateButton/Value"), "60");

    // Repeated names are repeated presses: look speed goes from 5 to 7, music from 10 to 7 and
    // effects from 10 to 9. One press takes the frame rate from 60 to no cap.
    for (const char* tap : {"LookMore", "LookMore", "InvertButton", "MusicLess", "MusicLess",
                            "MusicLess", "EffectsLess", "FrameRateButton", "FullScreenButton"}) {
        EXPECT_NE(w.tap(kPage + tap), "") << tap;
        w.frames(1);
    }
    EXPECT_EQ(label(w, "LookValue"), "7");
    EXPECT_EQ(label(w, "InvertButton/Value"), "ON");
    EXPECT_EQ(label(w, "MusicValue"), "7");
    EXPECT_EQ(label(w, "EffectsValue"), "9");
    EXPECT_EQ(label(w, "FrameRateButton/Value"), "NO CAP");
    EXPECT_EQ(label(w, "FullScreenButton/Value"), "ON");

    auto* in = w.world->get<engine::Input>();
    // The scale is the shown value divided by 5: 7 gives 1.4, and the default of 5 gives 1.
    EXPECT_FLOAT_EQ(in->lookScale(), 1.4f);
    EXPECT_TRUE(in->invertLook());
    auto* app = w.world->get<engine::Application>();
    // Zero means no cap, both here and in the stored preference.
    EXPECT_EQ(app->frameRateCap(), 0);
    EXPECT_TRUE(app->fullScreen());
    auto* sound = game::SoundManager::Instance(*w.world);
    ASSERT_TRUE(sound && sound->_BGAudioSource && sound->_FGAudioSource);
    // Volumes are shown in tenths, so 7 becomes 0.7.
    EXPECT_FLOAT_EQ(sound->_BGAudioSource->volume, 0.7f);
    EXPECT_FLOAT_EQ(sound->_FGAudioSource->volume, 0.9f);

    engine::Preferences& p = w.world->prefs();
    EXPECT_EQ(p.getInt("look_speed"), 7);
    EXPECT_EQ(p.getInt("invert_look"), 1);
    EXPECT_EQ(p.getInt("music_volume"), 7);
    EXPECT_EQ(p.getInt("frame_rate_cap"), 0);
    EXPECT_EQ(p.getInt("full_screen"), 1);

    // Values stop at their ends, and the page's back closes it.
    for (int i = 0; i < 12; ++i)
        w.tap(kPage + "LookLess");
    // Six of the twelve taps bring 7 down to 1; the other six must leave it there.
    EXPECT_EQ(label(w, "LookValue"), "1");
    w.tap(kPage + "CloseButton");
    w.frames(1);
    EXPECT_FALSE(w.active("Canvas/ControlsPanel"));
    // The controls page opened over the settings, which are still active once it closes.
    EXPECT_TRUE(w.active("Canvas/SettingsPanel"));
}

TEST(ControlsPanel, StoredSettingsHoldFromTheFirstFrameAndBadOnesComeBackInRange) {
    MenuWorld w(laterLaunch([](engine::Preferences& p) {
        p.setInt("look_speed", 10);
        p.setInt("invert_look", 1);
        p.setInt("music_volume", 3);
        p.setInt("effects_volume", 99);  // a hand-edited file
        p.setInt("frame_rate_cap", 30);
        p.setInt("full_screen", 1);
    }));
    // The test runs no frame and opens no page before these checks, so the values must have been
    // applied during launch.
    auto* in = w.world->get<engine::Input>();
    EXPECT_FLOAT_EQ(in->lookScale(), 2.0f);
    EXPECT_TRUE(in->invertLook());
    EXPECT_EQ(w.world->get<engine::Application>()->frameRateCap(), 30);
    EXPECT_TRUE(w.world->get<engine::Application>()->fullScreen());
    auto* sound = game::SoundManager::Instance(*w.world);
    ASSERT_TRUE(sound && sound->_BGAudioSource && sound->_FGAudioSource);
    EXPECT_FLOAT_EQ(sound->_BGAudioSource->volume, 0.3f);
    // The stored 99 is brought down to the top of the range, 10, which is full volume.
    EXPECT_FLOAT_EQ(sound->_FGAudioSource->volume, 1.0f);

    engine::Preferences& p = w.world->prefs();
    p.setInt("frame_rate_cap", 45);
    // 45 is not an accepted rate, so load falls back to the rate passed as its second argument:
    // first 60, then 30.
    EXPECT_EQ(game::PlayerSettings::load(p, 60).frameRateCap, 60);
    EXPECT_EQ(game::PlayerSettings::load(p, 30).frameRateCap, 30);
}
