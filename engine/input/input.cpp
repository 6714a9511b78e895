/*
 * Collects input events as they arrive and turns them into state that holds for a frame. The
 * feeding calls update positions and held keys at once but park presses, motion and text in
 * pending members. beginFrame publishes those, empties them and moves touch phases on, using each
 * touch's fresh flag to tell news from silence.
 */
#include "engine/input/input.h"

#include <algorithm>

namespace engine {

void Input::touchDown(int id, Vec2 position) {
    // An id still listed, such as a touch that just ended, is restarted in place, so an id never
    // has two entries.
    for (auto& t : touches_)
        if (t.id == id) {
            t.position = position;
            t.phase = TouchPhase::Began;
            t.fresh = true;
            t.endPending = false;
            return;
        }
    Touch t;
    t.id = id;
    t.position = position;
    touches_.push_back(t);
}

void Input::touchMove(int id, Vec2 position) {
    for (auto& t : touches_)
        if (t.id == id) {
            // Several moves within a frame add up. This must come before position is overwritten,
            // as it needs the old one.
            t.pendingDelta = t.pendingDelta + (position - t.position);
            t.position = position;
            // A touch that moves before its first frame stays Began, so readers don't miss the
            // start.
            if (t.phase != TouchPhase::Began || !t.fresh) t.phase = TouchPhase::Moved;
            t.fresh = true;
        }
}

void Input::touchUp(int id, Vec2 position) {
    for (auto& t : touches_)
        if (t.id == id) {
            t.position = position;
            // A touch must read Began for one frame, even a quick tap.
            if (t.phase == TouchPhase::Began && t.fresh)
                t.endPending = true;
            else
                t.phase = TouchPhase::Ended;
            t.fresh = true;
        }
}

void Input::setKey(Key key, bool down) {
    int i = static_cast<int>(key);
    if (down && !keys_[i]) pressedPending_[i] = true;
    keys_[i] = down;
}

float Input::axis(std::string_view name) const {
    auto it = axes_.find(std::string(name));
    return it == axes_.end() ? 0.0f : it->second;
}

void Input::beginFrame() {
    // Touches that ended in the last frame go. The rest show what happened since: events
    // that arrived set their phase; a touch with no news is Stationary.
    std::erase_if(touches_, [](const Touch& t) {
        // An Ended touch that is still fresh has not been shown to readers yet, so it stays for
        // one more frame.
        return !t.fresh && (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled);
    });
    for (auto& t : touches_) {
        if (!t.fresh) {
            // A quick tap reads Began in the first frame, Ended here in the second, and is erased
            // in the third.
            if (t.endPending) {
                t.phase = TouchPhase::Ended;
                t.endPending = false;
            } else if (t.phase == TouchPhase::Began || t.phase == TouchPhase::Moved) {
                t.phase = TouchPhase::Stationary;
            }
        }
        t.delta = t.pendingDelta;
        t.pendingDelta = {};
        t.fresh = false;
    }
    for (int i = 0; i < static_cast<int>(Key::Count); ++i) {
        pressed_[i] = pressedPending_[i];
        pressedPending_[i] = false;
    }
    lastMouseDelta_ = mouseDelta_;
    mouseDelta_ = {};
    lastText_ = std::move(text_);
    // A moved-from string has unspecified contents, so it is cleared explicitly.
    text_.clear();
    pads_.beginFrame();
}

}  // namespace engine
