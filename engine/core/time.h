#pragma once
// Game time and real ("unscaled") time. Both are counted in integer nanoseconds so that
// waits and repeating calls land on the same frame every run, with no float drift.
#include <cmath>
#include <cstdint>

namespace engine {

using Nanos = int64_t;

constexpr Nanos toNanos(double seconds) {
    return static_cast<Nanos>(seconds * 1e9 + 0.5);
}
constexpr double toSeconds(Nanos n) {
    return static_cast<double>(n) * 1e-9;
}

class Time {
  public:
    // Game time advances by real time times this scale.
    float timeScale() const { return timeScale_; }
    void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }

    double time() const { return toSeconds(gameNow_); }          // game seconds since start
    double unscaledTime() const { return toSeconds(realNow_); }  // real seconds since start
    float deltaTime() const { return static_cast<float>(toSeconds(gameDelta_)); }
    float unscaledDeltaTime() const { return static_cast<float>(toSeconds(realDelta_)); }
    Nanos gameNanos() const { return gameNow_; }
    Nanos realNanos() const { return realNow_; }
    Nanos gameDeltaNanos() const { return gameDelta_; }
    Nanos realDeltaNanos() const { return realDelta_; }
    uint64_t frameCount() const { return frame_; }

    // The physics step, in game time.
    static constexpr Nanos kFixedStep = 20'000'000;  // 50 Hz
    static constexpr float fixedDeltaTime() { return 0.02f; }

    // Starts a frame of `realSeconds`. Called by the world's step only.
    void beginFrame(double realSeconds) {
        realDelta_ = toNanos(realSeconds);
        gameDelta_ = static_cast<Nanos>(std::llround(static_cast<double>(realDelta_) * timeScale_));
        realNow_ += realDelta_;
        gameNow_ += gameDelta_;
        ++frame_;
    }

  private:
    float timeScale_ = 1.0f;
    Nanos gameNow_ = 0, realNow_ = 0, gameDelta_ = 0, realDelta_ = 0;
    uint64_t frame_ = 0;
};

}  // namespace engine
