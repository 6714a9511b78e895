/*
 * Merges the state of all connected controllers into one reading. Events write buttons and axes
 * per pad id, and a new press also sets a flag shared by all pads. beginFrame publishes those
 * flags for one frame, while held buttons and axes are read live by scanning the pads.
 */
#include "engine/input/gamepads.h"

#include <algorithm>
#include <cmath>

namespace engine {

bool padButtonNamed(std::string_view name, PadButton& out) {
    // Must keep the order of PadButton, since the index found is cast straight to the enum.
    static constexpr std::string_view kNames[] = {
        "South",        "East",          "West",   "North",    "Back",     "Start",
        "LeftShoulder", "RightShoulder", "DpadUp", "DpadDown", "DpadLeft", "DpadRight"};
    for (size_t i = 0; i < std::size(kNames); ++i)
        if (kNames[i] == name) {
            out = static_cast<PadButton>(i);
            return true;
        }
    return false;
}

void Gamepads::added(int id) {
    pads_.try_emplace(id);
}

void Gamepads::removed(int id) {
    pads_.erase(id);
}

void Gamepads::setButton(int id, PadButton b, bool down) {
    auto it = pads_.find(id);
    if (it == pads_.end()) return;  // events of a pad never announced (or already gone)
    bool& held = it->second.buttons[index(b)];
    // Only a change from up to down counts, so repeated down events add no press. The flag
    // survives a release or an unplugging before the next beginFrame.
    if (down && !held) pressedPending_[index(b)] = true;
    held = down;
}

void Gamepads::setAxis(int id, PadAxis a, float value) {
    auto it = pads_.find(id);
    // NaN would pass through the clamp, so it is dropped here.
    if (it == pads_.end() || !std::isfinite(value)) return;
    it->second.axes[static_cast<size_t>(a)] = std::clamp(value, -1.0f, 1.0f);
}

bool Gamepads::button(PadButton b) const {
    return std::any_of(pads_.begin(), pads_.end(),
                       [&](const auto& p) { return p.second.buttons[index(b)]; });
}

float Gamepads::axis(PadAxis a) const {
    float best = 0;
    for (const auto& [id, pad] : pads_) {
        float v = pad.axes[static_cast<size_t>(a)];
        // Compares sizes but keeps the sign: -0.9 on one pad beats 0.4 on another.
        if (std::fabs(v) > std::fabs(best)) best = v;
    }
    return best;
}

Vec2 Gamepads::stick(bool right) const {
    Vec2 v = right ? Vec2{axis(PadAxis::RightX), axis(PadAxis::RightY)}
                   : Vec2{axis(PadAxis::LeftX), axis(PadAxis::LeftY)};
    float len = v.length();
    if (len <= kStickDeadZone) return {};
    // A length of 0.6 gives (0.6 - 0.2) / 0.8 = 0.5. The cap matters on diagonals, where the raw
    // length can exceed 1.
    float scaled = std::min(1.0f, (len - kStickDeadZone) / (1 - kStickDeadZone));
    return v * (scaled / len);
}

float Gamepads::trigger(bool right) const {
    float v = std::clamp(axis(right ? PadAxis::RightTrigger : PadAxis::LeftTrigger), 0.0f, 1.0f);
    return v <= kTriggerDeadZone ? 0 : (v - kTriggerDeadZone) / (1 - kTriggerDeadZone);
}

void Gamepads::beginFrame() {
    pressed_ = pressedPending_;
    pressedPending_.fill(false);
}

}  // namespace engine
