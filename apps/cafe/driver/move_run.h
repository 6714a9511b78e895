#pragma once
// What walk and drive share: stepping frames while a player's input is held, and the answer
// that says honestly how far it got.
#include <string>

#include "engine/core/math.h"
#include "engine/core/value.h"

namespace engine {
class Input;
}

namespace cafe {

struct DriverContext;

// One frame at a time, as the step command runs them, counting game time.
class MoveClock {
  public:
    MoveClock(DriverContext& ctx, double timeout) : ctx_(ctx), timeout_(timeout) {}
    // Runs one frame; false when the game ended (window closed, quit).
    bool frame();
    double seconds() const { return seconds_; }
    int64_t frames() const { return frames_; }
    bool timedOut() const { return seconds_ >= timeout_; }

  private:
    DriverContext& ctx_;
    double timeout_;
    double seconds_ = 0;
    int64_t frames_ = 0;
};

// Progress toward a goal: the remaining distance must shrink by `step` within `patience`
// game seconds of play (time the controls are taken away does not count).
class ProgressWatch {
  public:
    explicit ProgressWatch(float step = 0.25f, double patience = 3.0)
        : step_(step), patience_(patience) {}
    void restart(float remaining) {
        best_ = remaining;
        idle_ = 0;
    }
    // False once no progress was made for `patience` seconds.
    bool update(float remaining, double playedSeconds) {
        if (remaining < best_ - step_)
            restart(remaining);
        else
            idle_ += playedSeconds;
        return idle_ < patience_;
    }

  private:
    float step_;
    double patience_;
    float best_ = 1e30f;
    double idle_ = 0;
};

// A finger on the screen through the same input as a real touch. A finger that went down in
// this frame moves from the next one on (a touch reads "began" for one frame), and one lifted
// in this frame goes down again in the next (or the controls would never hear it lift).
class Finger {
  public:
    Finger(engine::Input& input, int id) : input_(input), id_(id) {}
    ~Finger() { lift(); }
    Finger(const Finger&) = delete;
    Finger& operator=(const Finger&) = delete;

    bool isDown() const { return down_ || pending_; }
    bool canMove() const { return down_ && !fresh_; }
    engine::Vec2 at() const { return at_; }
    void press(engine::Vec2 p);
    void moveTo(engine::Vec2 p);
    void lift();
    void frameDone();

  private:
    engine::Input& input_;
    int id_;
    bool down_ = false, fresh_ = false;
    bool lifted_ = false;   // went up in this frame: it can go down again from the next one
    bool pending_ = false;  // to go down at `at_` once the lift has been seen
    engine::Vec2 at_;
};

// {"arrived", "seconds", "frames", "position", "scene"} and, when it did not arrive, "why".
engine::Value moveAnswer(DriverContext& ctx, bool arrived, const MoveClock& clock,
                         engine::Vec3 position, const std::string& why);

// The "timeout" member (game seconds, default 60).
double timeoutMember(const engine::Value& in);

}  // namespace cafe
