#pragma once
// The player's own settings beyond sound on/off and graphics quality: how fast looking
// turns and whether it is inverted, music and effects volume, the frame-rate cap and full
// screen. Kept in the preferences, applied at start and whenever the settings change.
#include <cstdint>

namespace engine {
class Preferences;
class World;
}  // namespace engine

namespace game {

struct PlayerSettings {
    static constexpr int kSteps = 10;  // look speed and volumes go 1..10 / 0..10

    int lookSpeed = 5;  // 5 is the authored speed; 1 a fifth of it, 10 twice it
    bool invertLook = false;
    int musicVolume = kSteps;
    int effectsVolume = kSteps;
    int frameRateCap = 60;  // 30, 60, or 0 for no cap
    bool fullScreen = false;

    // What the preferences hold; values out of range (a hand-edited file) come back in range,
    // and a missing frame-rate choice keeps `defaultFrameRateCap` (the command line's).
    static PlayerSettings load(const engine::Preferences& prefs, int defaultFrameRateCap);
    void save(engine::Preferences& prefs) const;
    // Look, frame rate and full screen, to the engine (the sound manager reads the volumes).
    void applyToEngine(engine::World& world) const;

    float lookScale() const { return static_cast<float>(lookSpeed) / 5.0f; }
    float musicGain() const { return static_cast<float>(musicVolume) / kSteps; }
    float effectsGain() const { return static_cast<float>(effectsVolume) / kSteps; }

    bool operator==(const PlayerSettings&) const = default;
};

}  // namespace game
