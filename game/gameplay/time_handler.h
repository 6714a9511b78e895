#pragma once
// The level clock: counts the level's time limit down on the HUD as minutes and seconds, and
// opens the lose panel when it runs out. It counts game time, and only while its object is
// on: the director switches it on when play starts in levels 0-7, and whatever ends a level
// switches it off, which stops the countdown (and keeps the label's last text).
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/type_builder.h"

namespace game {

class TimeHandler : public engine::Component {
  public:
    static inline engine::Ref<TimeHandler> instance;

    float timeLeft = 0;  // seconds; set from the level table when the clock starts
    bool check = true;   // still counting; false once run out

    void awake() override;
    void start() override;
    void update(float dt) override;
    void onDestroy() override;

    const std::string& shownText() const { return time; }
    // "mm:ss" for a time left in seconds: whole minutes (two digits at least), then whole
    // seconds into the minute.
    static std::string format(float seconds);

    static void describe(engine::TypeBuilder<TimeHandler>& t);

  private:
    std::string time;  // the text last shown
};

// The lose panel's score range.
inline constexpr int kLoseScoreMin = 500;
inline constexpr int kLoseScoreMax = 700;

}  // namespace game
