/*
 * Feeds on-screen sticks, look areas and pedals, together with keyboard and gamepad, into named
 * axes of Input. Pointer callbacks only record what the fingers do; each control's update combines
 * that with the other devices and writes the axes. A control that is not shown on its canvas
 * writes zeros, and onDisable clears the axes too, so no input stays stuck. Keys are left out
 * while a text field wants them.
 */
#include "engine/ui/touch_controls.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"

namespace engine {

// Walks from the object up through its parents, as a disabled Canvas anywhere above hides it
// although the objects themselves stay active. An object with no Canvas above it counts as shown.
bool isShownOnCanvas(const GameObject& object) {
    if (!object.activeInHierarchy()) return false;
    for (const GameObject* o = &object; o; o = o->parent())
        if (Canvas* c = o->getComponent<Canvas>(); c && !c->enabled()) return false;
    return true;
}

namespace {

// Two keys for the same side count once, and opposite sides held together cancel to 0.
float keyAxis(const Input& in, Key negA, Key negB, Key posA, Key posB) {
    float v = 0;
    if (in.key(negA) || in.key(negB)) v -= 1;
    if (in.key(posA) || in.key(posB)) v += 1;
    return v;
}

// Keys type into a focused input field instead of walking or driving.
bool keysFree(const World& w) {
    auto* es = w.get<EventSystem>();
    return !es || !es->wantsTextInput();
}

// Falls back to 1 without a RectTransform or a positive scale, since callers divide by the result.
float pixelScaleOf(const GameObject& o) {
    auto* rt = o.getComponent<RectTransform>();
    return rt && rt->pixelScale() > 0 ? rt->pixelScale() : 1;
}

}  // namespace

// ---- stick ------------------------------------------------------------------------------

bool TouchStick::onPointerDown(const PointerEvent& e) {
    if (pointer_ >= 0) return false;  // one finger steers at a time
    pointer_ = e.pointerId;
    // The stick's centre is wherever the finger lands, so a touch starts at zero deflection and
    // only movement from there steers.
    origin_ = current_ = e.position;
    return true;
}

void TouchStick::onPointerDrag(const PointerEvent& e) {
    if (e.pointerId == pointer_) current_ = e.position;
}

void TouchStick::onPointerUp(const PointerEvent& e, bool) {
    // Releasing some other finger must not let go of the stick.
    if (e.pointerId != pointer_) return;
    pointer_ = -1;
    current_ = origin_;
}

void TouchStick::update(float) {
    auto* in = world().get<Input>();
    if (!in) return;
    Vec2 v;
    if (!isShownOnCanvas(gameObject())) {
        // Forgets the finger while hidden, so a stick shown again does not resume an old drag; v
        // stays zero and the axes below are reset.
        pointer_ = -1;
    } else if (pointer_ >= 0) {
        // The radius is in reference units and the drag in pixels. Radius 100 at scale 2 makes r
        // 200, so a drag 50 right and 100 up gives (0.25, 0.5).
        float r = radius * pixelScaleOf(gameObject());
        Vec2 d = current_ - origin_;
        v = {d.x / r, -d.y / r};  // screen y grows downward; up on the stick is forward
        float len = v.length();
        // Shortens the vector to length 1 but keeps its direction, so dragging past the edge still
        // steers the same way.
        if (len > 1) v = v * (1 / len);
    } else {
        // Keys and pad count only while no finger holds the stick.
        if (keyboard && keysFree(world()))
            v = {keyAxis(*in, Key::A, Key::Left, Key::D, Key::Right),
                 keyAxis(*in, Key::S, Key::Down, Key::W, Key::Up)};
        if (gamepad) v = v + in->pads().stick(false);
        // W and D together give (1, 1), length about 1.41, cut to about 0.71 each, so diagonals
        // are no faster than straight lines. Keys and pad stick pushed together are capped the
        // same way.
        float len = v.length();
        if (len > 1) v = v * (1 / len);
    }
    value_ = v;
    in->setAxis(horizontalAxis, v.x);
    in->setAxis(verticalAxis, v.y);
    // The knob shows the value from any device, not just a finger, and stays within `radius`
    // because v is at most 1 long.
    if (RectTransform* k = knob.get()) k->anchoredPosition = Vec2{v.x, v.y} * radius;
}

// Input holds the axes, not the stick, so they are zeroed here; otherwise the last deflection
// could outlive the control.
void TouchStick::onDisable() {
    pointer_ = -1;
    value_ = {};
    if (auto* in = world().get<Input>()) {
        in->setAxis(horizontalAxis, 0);
        in->setAxis(verticalAxis, 0);
    }
    if (RectTransform* k = knob.get()) k->anchoredPosition = {};
}

void TouchStick::describe(TypeBuilder<TouchStick>& t) {
    t.field("radius", &TouchStick::radius)
        .field("keyboard", &TouchStick::keyboard)
        .field("gamepad", &TouchStick::gamepad)
        .field("knob", &TouchStick::knob)
        .field("horizontalAxis", &TouchStick::horizontalAxis)
        .field("verticalAxis", &TouchStick::verticalAxis);
}

// ---- look area --------------------------------------------------------------------------

bool TouchLookArea::onPointerDown(const PointerEvent& e) {
    if (pointer_ >= 0) return false;
    pointer_ = e.pointerId;
    return true;
}

void TouchLookArea::onPointerDrag(const PointerEvent& e) {
    if (e.pointerId != pointer_) return;
    float s = pixelScaleOf(gameObject());
    // Sums the movement, as several drag events may arrive between two updates. Dividing by the
    // scale makes the same drag in reference units turn equally at any resolution; y is flipped so
    // up is positive.
    pending_ = pending_ + Vec2{e.delta.x / s, -e.delta.y / s};
}

void TouchLookArea::onPointerUp(const PointerEvent& e, bool) {
    // pending_ is kept, so movement made just before the release still counts in the next update.
    if (e.pointerId == pointer_) pointer_ = -1;
}

void TouchLookArea::update(float) {
    auto* in = world().get<Input>();
    if (!in) return;
    Vec2 look;
    if (isShownOnCanvas(gameObject())) {
        // Dragged distance is used as it is, while keys and pad stick give a rate and are
        // multiplied by the frame time below. The unscaled time keeps their turning speed
        // independent of the game's time scale.
        look = pending_ * sensitivity;
        if (keyboard && keysFree(world())) {
            float turn = 0;
            if (in->key(Key::Q)) turn -= 1;
            if (in->key(Key::E)) turn += 1;
            look.x += turn * keyTurnSpeed * world().time().unscaledDeltaTime();
        }
        if (gamepad)
            look =
                look + in->pads().stick(true) * (padTurnSpeed * world().time().unscaledDeltaTime());
    } else {
        pointer_ = -1;
    }
    // Cleared even while hidden, so drags gathered before do not make the view jump when the area
    // returns.
    pending_ = {};
    // Look scale and inversion come last so they apply to touch, keys and pad alike.
    look = look * in->lookScale();
    if (in->invertLook()) look.y = -look.y;
    in->setAxis(xAxis, look.x);
    in->setAxis(yAxis, look.y);
}

void TouchLookArea::onDisable() {
    pointer_ = -1;
    pending_ = {};
    if (auto* in = world().get<Input>()) {
        in->setAxis(xAxis, 0);
        in->setAxis(yAxis, 0);
    }
}

void TouchLookArea::describe(TypeBuilder<TouchLookArea>& t) {
    t.field("sensitivity", &TouchLookArea::sensitivity)
        .field("keyTurnSpeed", &TouchLookArea::keyTurnSpeed)
        .field("keyboard", &TouchLookArea::keyboard)
        .field("gamepad", &TouchLookArea::gamepad)
        .field("padTurnSpeed", &TouchLookArea::padTurnSpeed)
        .field("xAxis", &TouchLookArea::xAxis)
        .field("yAxis", &TouchLookArea::yAxis);
}

// ---- driving ----------------------------------------------------------------------------

bool TouchAxisButton::onPointerDown(const PointerEvent&) {
    // Counts fingers instead of setting a flag: with two on the button, lifting one leaves it
    // held.
    ++held_;
    return true;
}

void TouchAxisButton::onPointerUp(const PointerEvent&, bool) {
    // Stops at zero, so an unmatched release cannot cancel out the next press.
    held_ = std::max(0, held_ - 1);
}

void TouchAxisButton::describe(TypeBuilder<TouchAxisButton>& t) {
    t.field("axis", &TouchAxisButton::axis).field("value", &TouchAxisButton::value);
}

// Adds up buttons, keys and pad for each axis and limits only the totals, so opposite inputs
// cancel whichever device they come from.
void DrivingControls::update(float) {
    auto* in = world().get<Input>();
    if (!in) return;
    float throttle = 0, steer = 0, brake = 0;
    if (isShownOnCanvas(gameObject())) {
        for (TouchAxisButton* b : gameObject().getComponentsInChildren<TouchAxisButton>()) {
            // A button that is held but hidden adds nothing, though its finger count remains.
            if (!b->isHeld() || !isShownOnCanvas(b->gameObject())) continue;
            // Only these three axis names are handled; a button with any other name has no effect
            // here.
            if (b->axis == "Throttle")
                throttle += b->value;
            else if (b->axis == "Steer")
                steer += b->value;
            else if (b->axis == "Brake")
                brake += b->value;
        }
        if (keyboard && keysFree(world())) {
            throttle += keyAxis(*in, Key::S, Key::Down, Key::W, Key::Up);
            steer += keyAxis(*in, Key::A, Key::Left, Key::D, Key::Right);
            if (in->key(Key::Space)) brake += 1;
        }
        if (gamepad) {
            // Right trigger drives on, the left one brakes; the stick steers, and pulled
            // back it reverses.
            const Gamepads& pads = in->pads();
            Vec2 stick = pads.stick(false);
            // Only a backward pull of the stick counts, pushing it forward adds nothing. Trigger
            // at 0.8 with the stick pulled to -0.5 gives a throttle of 0.3.
            throttle += pads.trigger(true) + std::min(0.0f, stick.y);
            steer += stick.x;
            brake += pads.trigger(false);
        }
    }
    // A held button of value 1 plus the W key sum to 2 and are cut to 1. Brake has no negative
    // side, so it is limited to 0..1. These writes also run while the controls are hidden, with
    // all three sums at zero.
    in->setAxis("Throttle", std::clamp(throttle, -1.0f, 1.0f));
    in->setAxis("Steer", std::clamp(steer, -1.0f, 1.0f));
    in->setAxis("Brake", std::clamp(brake, 0.0f, 1.0f));
}

// Releases all three axes, so the vehicle input does not keep its last throttle or steering once
// the controls are switched off.
void DrivingControls::onDisable() {
    if (auto* in = world().get<Input>()) {
        in->setAxis("Throttle", 0);
        in->setAxis("Steer", 0);
        in->setAxis("Brake", 0);
    }
}

void DrivingControls::describe(TypeBuilder<DrivingControls>& t) {
    t.field("keyboard", &DrivingControls::keyboard).field("gamepad", &DrivingControls::gamepad);
}

}  // namespace engine
