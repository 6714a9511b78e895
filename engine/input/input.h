#pragma once
// Input as the engine and the game read it: touches (the mouse counts as a touch), keys,
// mouse motion, typed text, game controllers, and named axes written by on-screen controls.
// The platform (or the driver) feeds it; beginFrame() moves touch phases on, so a touch
// reads "Began" in exactly one frame.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/world.h"
#include "engine/input/gamepads.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int id = 0;
    Vec2 position;  // pixels, origin at the top-left corner of the screen
    Vec2 delta;     // movement since the last frame
    TouchPhase phase = TouchPhase::Began;

  private:
    friend class Input;
    bool fresh = true;        // an event arrived since the last frame began
    bool endPending = false;  // lifted in the frame it began: ends next frame
    Vec2 pendingDelta;
};

enum class Key {
    W,
    A,
    S,
    D,
    E,
    F,
    Q,
    Up,
    Down,
    Left,
    Right,
    Space,
    Enter,
    Escape,
    Backspace,
    Tab,
    Shift,
    Count
};

class Input : public Subsystem {
  public:
    // ---- fed by the platform or the driver ----
    void touchDown(int id, Vec2 position);
    void touchMove(int id, Vec2 position);
    void touchUp(int id, Vec2 position);
    void setKey(Key key, bool down);
    void addMouseMotion(Vec2 delta) { mouseDelta_ = mouseDelta_ + delta; }
    void setMousePosition(Vec2 p) { mouse_ = p; }
    void addText(std::string_view utf8) { text_ += utf8; }
    void setScreenSize(Vec2 pixels) { screen_ = pixels; }

    // ---- read by the engine and the game ----
    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& touch(int index) const { return touches_.at(static_cast<size_t>(index)); }
    const std::vector<Touch>& touches() const { return touches_; }
    bool key(Key k) const { return keys_[static_cast<int>(k)]; }
    bool keyDown(Key k) const { return pressed_[static_cast<int>(k)]; }  // this frame only
    Vec2 mouseDelta() const { return lastMouseDelta_; }
    Vec2 mousePosition() const { return mouse_; }
    const std::string& text() const { return lastText_; }  // typed this frame
    Vec2 screenSize() const { return screen_; }

    // Named axes that on-screen controls write each frame and controllers read
    // ("Horizontal", "Vertical", "LookX", "LookY", "Throttle", "Steer", "Brake").
    void setAxis(std::string_view name, float value) { axes_[std::string(name)] = value; }
    float axis(std::string_view name) const;

    // The player's look settings: every way of looking (finger, mouse, stick, keys) turns
    // `lookScale` times as fast, and with `invertLook` pushing up looks down.
    void setLookScale(float scale) { lookScale_ = scale > 0 ? scale : 1; }
    float lookScale() const { return lookScale_; }
    void setInvertLook(bool on) { invertLook_ = on; }
    bool invertLook() const { return invertLook_; }

    // Game controllers (the platform feeds them; see gamepads.h).
    Gamepads& pads() { return pads_; }
    const Gamepads& pads() const { return pads_; }

    void beginFrame() override;

  private:
    std::vector<Touch> touches_;
    bool keys_[static_cast<int>(Key::Count)] = {};
    bool pressed_[static_cast<int>(Key::Count)] = {};
    bool pressedPending_[static_cast<int>(Key::Count)] = {};
    Vec2 mouse_, mouseDelta_, lastMouseDelta_;
    std::string text_, lastText_;
    Vec2 screen_{1280, 720};
    std::unordered_map<std::string, float> axes_;
    Gamepads pads_;
    float lookScale_ = 1;
    bool invertLook_ = false;
};

}  // namespace engine
