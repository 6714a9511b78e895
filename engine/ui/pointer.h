#pragma once
// How UI controls take touches. The event system finds the topmost graphic under a
// pointer (a finger or the mouse) and hands the pointer to the nearest object at or above
// it that has a PointerHandler component that is switched on.
#include "engine/core/math.h"

namespace engine {

class GameObject;

struct PointerEvent {
    int pointerId = 0;
    Vec2 position;       // window pixels, top-left origin
    Vec2 delta;          // since the last event
    Vec2 pressPosition;  // where it went down
};

class PointerHandler {
  public:
    virtual ~PointerHandler() = default;
    // The pointer went down on this control. False: the control takes the pointer but
    // does nothing with it (a button that is not interactable), so nothing under it gets
    // the touch either.
    virtual bool onPointerDown(const PointerEvent&) { return true; }
    virtual void onPointerDrag(const PointerEvent&) {}
    // `over`: the pointer came up over this same control (a click, for buttons).
    virtual void onPointerUp(const PointerEvent&, bool /*over*/) {}
    // Scrolling lists: a drag that starts on a button inside them moves the list instead.
    virtual bool takesDrags() const { return false; }
    virtual void onScroll(float /*amount*/) {}
};

}  // namespace engine
