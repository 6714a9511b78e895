/*
 * Each button press loads the saved settings afresh, makes one edit and hands the result to a
 * commit that clamps, saves, applies and displays it. The panel holds no settings between presses,
 * so the labels are output only and are never read back. Enabling the page runs just the loading
 * and display, without saving.
 */
#include "game/menus/controls_panel.h"

#include <algorithm>
#include <string>

#include "engine/core/application.h"
#include "engine/core/world.h"
#include "game/audio/sound_manager.h"

namespace game {

namespace {

std::string onOff(bool on) {
    return on ? "ON" : "OFF";
}

}  // namespace

// The application's present cap goes to the load as its second argument, or 60 when the world has
// no Application.
PlayerSettings ControlsPanel::current() const {
    auto* app = world().get<engine::Application>();
    return PlayerSettings::load(world().prefs(), app ? app->frameRateCap() : 60);
}

void ControlsPanel::onEnable() {
    show(current());
}

void ControlsPanel::NextFrameRate() {
    change([](PlayerSettings& s) {
        // A cap of 0 means no cap. A value outside the cycle, such as 144, goes to 30.
        s.frameRateCap = s.frameRateCap == 30 ? 60 : s.frameRateCap == 60 ? 0 : 30;
    });
}

void ControlsPanel::commit(PlayerSettings s) {
    // The step buttons add or subtract 1 without a range check, so the limits are kept here,
    // before anything is saved: look speed 1 made slower arrives as 0 and goes back to 1, while
    // the volumes may rest at 0.
    s.lookSpeed = std::clamp(s.lookSpeed, 1, PlayerSettings::kSteps);
    s.musicVolume = std::clamp(s.musicVolume, 0, PlayerSettings::kSteps);
    s.effectsVolume = std::clamp(s.effectsVolume, 0, PlayerSettings::kSteps);
    s.save(world().prefs());
    s.applyToEngine(world());
    if (SoundManager* sound = SoundManager::Instance(world()))
        sound->SetVolumes(s.musicGain(), s.effectsGain());
    show(s);
}

// A label that is not set is skipped, so the page can show only some of the values.
void ControlsPanel::show(const PlayerSettings& s) {
    if (LookValue) LookValue->text = std::to_string(s.lookSpeed);
    if (InvertValue) InvertValue->text = onOff(s.invertLook);
    if (MusicValue) MusicValue->text = std::to_string(s.musicVolume);
    if (EffectsValue) EffectsValue->text = std::to_string(s.effectsVolume);
    if (FrameRateValue)
        FrameRateValue->text = s.frameRateCap ? std::to_string(s.frameRateCap) : "NO CAP";
    if (FullScreenValue) FullScreenValue->text = onOff(s.fullScreen);
}

void ControlsPanel::describe(engine::TypeBuilder<ControlsPanel>& t) {
    t.field("LookValue", &ControlsPanel::LookValue)
        .field("InvertValue", &ControlsPanel::InvertValue)
        .field("MusicValue", &ControlsPanel::MusicValue)
        .field("EffectsValue", &ControlsPanel::EffectsValue)
        .field("FrameRateValue", &ControlsPanel::FrameRateValue)
        .field("FullScreenValue", &ControlsPanel::FullScreenValue)
        .op("LookSlower", &ControlsPanel::LookSlower)
        .op("LookFaster", &ControlsPanel::LookFaster)
        .op("ToggleInvertLook", &ControlsPanel::ToggleInvertLook)
        .op("MusicQuieter", &ControlsPanel::MusicQuieter)
        .op("MusicLouder", &ControlsPanel::MusicLouder)
        .op("EffectsQuieter", &ControlsPanel::EffectsQuieter)
        .op("EffectsLouder", &ControlsPanel::EffectsLouder)
        .op("NextFrameRate", &ControlsPanel::NextFrameRate)
        .op("ToggleFullScreen", &ControlsPanel::ToggleFullScreen);
}

}  // namespace game
