/*
 * Reads the settings from the preferences, writes them back, and hands the engine those it needs.
 * load brings each value into range; save and applyToEngine pass the fields on unchecked, so code
 * that changes a field must keep it in range itself.
 */
#include "game/state/player_settings.h"

#include <algorithm>

#include "engine/core/application.h"
#include "engine/core/preferences.h"
#include "engine/core/world.h"
#include "engine/input/input.h"

namespace game {

namespace {

constexpr const char* kLookSpeed = "look_speed";
constexpr const char* kInvertLook = "invert_look";
constexpr const char* kMusicVolume = "music_volume";
constexpr const char* kEffectsVolume = "effects_volume";
constexpr const char* kFrameRateCap = "frame_rate_cap";
constexpr const char* kFullScreen = "full_screen";

int validCap(int fps, int fallback) {
    return fps == 30 || fps == 60 || fps == 0 ? fps : fallback;
}

}  // namespace

PlayerSettings PlayerSettings::load(const engine::Preferences& prefs, int defaultFrameRateCap) {
    PlayerSettings s;
    // The lower bound is 1, not 0, because a speed of 0 would make lookScale 0. A stored 99
    // becomes 10.
    s.lookSpeed = std::clamp(prefs.getInt(kLookSpeed, s.lookSpeed), 1, kSteps);
    s.invertLook = prefs.getInt(kInvertLook, 0) != 0;
    s.musicVolume = std::clamp(prefs.getInt(kMusicVolume, s.musicVolume), 0, kSteps);
    s.effectsVolume = std::clamp(prefs.getInt(kEffectsVolume, s.effectsVolume), 0, kSteps);
    // The default is checked before it serves as a fallback: a default of 45 becomes 60, and a
    // stored 144 then gives 60 too.
    int fallback = validCap(defaultFrameRateCap, 60);
    s.frameRateCap = validCap(prefs.getInt(kFrameRateCap, fallback), fallback);
    s.fullScreen = prefs.getInt(kFullScreen, 0) != 0;
    return s;
}

void PlayerSettings::save(engine::Preferences& prefs) const {
    prefs.setInt(kLookSpeed, lookSpeed);
    prefs.setInt(kInvertLook, invertLook ? 1 : 0);
    prefs.setInt(kMusicVolume, musicVolume);
    prefs.setInt(kEffectsVolume, effectsVolume);
    prefs.setInt(kFrameRateCap, frameRateCap);
    prefs.setInt(kFullScreen, fullScreen ? 1 : 0);
    prefs.save();
}

void PlayerSettings::applyToEngine(engine::World& world) const {
    // Either subsystem may be absent from the world; its settings are then skipped.
    if (auto* in = world.get<engine::Input>()) {
        in->setLookScale(lookScale());
        in->setInvertLook(invertLook);
    }
    if (auto* app = world.get<engine::Application>()) {
        app->setFrameRateCap(frameRateCap);
        app->setFullScreen(fullScreen);
    }
}

}  // namespace game
