#pragma once
// The main menu's daily cash reward. It can be claimed once, and again when the server
// clock reports a later date than the last claim's, or the same date with the cool-down
// passed since the last claim's server time. The device's frame clock only animates the
// progress image: the button comes back only on a fresh server time.
//
// Named preferences: "_timer" (string: empty - never claimed; "Standby" - claimed, its
// server time still to be recorded; else the server time of the last claim) and "_date"
// (int: the server date of the last claim, as YYYYMMDD).
#include <memory>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/core/type_builder.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

namespace game {

class DailyReward : public engine::Component {
  public:
    engine::Ref<engine::Button> timerButton;
    engine::Ref<engine::Image> _progress;
    // The cool-down, hours:minutes:seconds (0-23, 0-59, 0-59; more than zero in all).
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    // When a check gets no server time it can read, it tries again this many seconds
    // later while the menu is open (0: not until the menu is entered again).
    float retrySeconds = 30;

    bool _timerComplete = false;
    bool _timerIsReady = false;
    double _startTime = 0;      // seconds since midnight: the server time of the last claim
    double _endTime = 0;        // seconds: the cool-down
    double _remainingTime = 0;  // seconds of the cool-down still to wait
    float _value = 1;           // the fraction still to wait, as the progress image shows it
    int RewardToEarn = 0;

    void start() override;
    void update(float dt) override;

    void rewardClicked();
    engine::Routine CheckTime();
    void updateTime(bool serverTimeIsFresh);
    void _configTimerSettings();
    void setProgressWhereWeLeftOff();
    void enableButton();
    void disableButton();
    void validateTime();
    void claimReward(int x);

    static void describe(engine::TypeBuilder<DailyReward>& t);

  private:
    bool coolDownIsValid() const;
    engine::Routine retryLater();
    void StartCheck();
    bool retryPending_ = false;
};

}  // namespace game
