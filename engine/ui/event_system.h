#pragma once
// Delivers touches, the mouse and the keyboard to the UI. Each frame (right after input)
// every touch that began goes to the topmost control under it (see UiSystem::raycast); a
// control that took a touch keeps it until it ends, and a button clicks when the touch
// ends over it. The mouse is a touch like any other (the platform feeds it as one). Typed
// text goes to the input field that has the keyboard.
//
// A touch that began over the UI belongs to the UI: isPointerOverUi() tells the game (so
// that a tap on a button doesn't also touch the world behind it).
#include <map>
#include <string>

#include "engine/core/world.h"
#include "engine/ui/pointer.h"

namespace engine {

class InputField;
class Selectable;

class EventSystem : public Subsystem {
  public:
    explicit EventSystem(World& world);

    void beginFrame() override;

    // The mouse wheel over the UI: the scrolling list under the point scrolls.
    void scroll(Vec2 screenPoint, float steps);

    // A touch that begins and ends at once at a screen point, as a quick tap would.
    // Returns the path of the control that took it and acted (clicked, focused...), or
    // empty when nothing did (nothing there, covered, hidden, not interactable). A path,
    // because a click that changes the scene takes its control with it.
    std::string tap(Vec2 screenPoint);
    // The centre of a UI object on the screen (after layout).
    Vec2 screenCenterOf(GameObject& object);

    bool isPointerOverUi(int touchId) const;

    InputField* focusedField() const { return focused_.get(); }
    void setFocus(InputField* field);
    bool wantsTextInput() const { return focused_.get() != nullptr; }

    // The mouse position counts as hovering (desktop windows); off when headless.
    void setHoverEnabled(bool on) { hover_ = on; }

    static constexpr int kDragThreshold = 10;  // pixels before a press becomes a drag
    // Pointer ids from this on are the event system's own (taps from the driver).
    static constexpr int kSyntheticPointer = 1 << 20;

  private:
    struct Pressed {
        Ref<Component> handler;
        PointerHandler* pointer = nullptr;
        Vec2 pressPosition;
        Vec2 last;
        bool dragging = false;
        bool overUi = false;
    };
    void down(int id, Vec2 p);
    void move(int id, Vec2 p);
    void up(int id, Vec2 p);
    void updateHover();

    World& world_;
    std::map<int, Pressed> pressed_;
    Ref<InputField> focused_;
    Ref<Selectable> hovered_;
    bool hover_ = false;
    std::string lastActed_;
    int nextSynthetic_ = 0;
};

}  // namespace engine
