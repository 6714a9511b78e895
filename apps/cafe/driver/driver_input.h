#pragma once
// Input the driver gives as a player would: the ids its fingers use and the helpers the
// input, walk and drive commands share.
#include "engine/core/math.h"
#include "engine/core/value.h"
#include "engine/core/world.h"

namespace engine {
class Input;
}

namespace cafe {

// Script fingers 0..kScriptFingers-1 are touches kScriptFingerBase + n; the walk command's
// own fingers come after them, the touch command's taps later still (driver.h).
inline constexpr int kScriptFingers = 100;
inline constexpr int kScriptFingerBase = 5000;
inline constexpr int kWalkFingerBase = kScriptFingerBase + kScriptFingers;

engine::Input& inputOf(engine::World& w);
// The names of the keys held now (one name per key).
engine::Value heldKeys(const engine::Input& input);
// "x", "y" (fractions of the screen) as a screen point in pixels.
engine::Vec2 screenPointOf(engine::World& w, const engine::Value& in);

}  // namespace cafe
