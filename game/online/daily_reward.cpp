/*
 * Pays a cash reward and decides from the server clock when it can be claimed again. With no
 * stored claim, start shows the button at once; otherwise CheckTime waits for the clock and hands
 * the outcome to updateTime, which unlocks, works out the cool-down through _configTimerSettings
 * or schedules a retry. A claim takes the same path: rewardClicked pays, stores "Standby" and
 * starts a check that replaces the mark with the server's time. Between checks, update runs the
 * progress image down, and its end asks for another check.
 */
#include "game/online/daily_reward.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "game/online/cloud_profile_manager.h"
#include "game/online/online_time_manager.h"
#include "game/online/time_text.h"
#include "game/state/cash_credit.h"
#include "game/state/game_manager.h"
#include "game/state/main_menu_link.h"

namespace game {

namespace {

constexpr const char* kTimerKey = "_timer";
constexpr const char* kDateKey = "_date";
constexpr const char* kStandby = "Standby";
constexpr double kOneDay = 24 * 3600;

// The claim counts from the server clock's last answer.
void recordClaim(engine::Preferences& prefs, const OnlineTimeManager& clock) {
    // Time and date must come from one answer: updateTime compares the dates first and, when they
    // are equal, has _configTimerSettings subtract the times of day.
    prefs.setString(kTimerKey, clock.getCurrentTimeNow());
    prefs.setInt(kDateKey, clock.getCurrentDateNow());
}

}  // namespace

bool DailyReward::coolDownIsValid() const {
    return hours >= 0 && hours <= 23 && minutes >= 0 && minutes <= 59 && seconds >= 0 &&
           seconds <= 59 && hours + minutes + seconds > 0;
}

void DailyReward::start() {
    // Drawn once per start, so a second claim before the next start pays the same amount.
    RewardToEarn = world().random().range(1000, 2000);
    if (!coolDownIsValid())
        world().log().error("DailyReward: the cool-down " + std::to_string(hours) + ":" +
                            std::to_string(minutes) + ":" + std::to_string(seconds) +
                            " is not a time of day above zero (hours 0-23, minutes and "
                            "seconds 0-59); only a new server date unlocks the reward");
    if (timerButton)
        world()
            .tweens()
            .scale(timerButton->gameObject(), engine::Vec3{0.9f, 0.9f, 0.9f}, 1.5f)
            .setLoops(-1, engine::LoopType::Yoyo);
    if (world().prefs().getString(kTimerKey).empty()) {
        world().log().info("==> Enableing button");
        enableButton();
        return;
    }
    disableButton();
    StartCheck();
}

void DailyReward::StartCheck() {
    startRoutine(CheckTime());
}

engine::Routine DailyReward::CheckTime() {
    // The wait for the server can outlast this component, so the reference is tested before any
    // member is touched again.
    engine::Ref<DailyReward> self(this);
    disableButton();
    world().log().info("==> Checking for new time");
    auto fresh = std::make_shared<bool>(false);
    if (OnlineTimeManager* clock = OnlineTimeManager::sharedInstance.get())
        co_await clock->getTime(fresh);
    if (!self) co_return;
    updateTime(*fresh);
    world().log().info("==> Time check complete!");
}

engine::Routine DailyReward::retryLater() {
    retryPending_ = true;
    co_await engine::WaitSeconds{retrySeconds};
    // Cleared before the check, not after it: if that check fails too, updateTime must find the
    // flag down to schedule the next retry.
    retryPending_ = false;
    co_await CheckTime();
}

void DailyReward::updateTime(bool serverTimeIsFresh) {
    engine::Preferences& prefs = world().prefs();
    std::string timer = prefs.getString(kTimerKey);
    if (timer.empty()) {
        // Erased while the check was under way: as if never claimed.
        world().log().info("==> Enableing button");
        enableButton();
        return;
    }
    OnlineTimeManager* clock = OnlineTimeManager::sharedInstance.get();
    if (!serverTimeIsFresh || !clock) {
        // Nothing to decide from: an old answer would let a blocked network shorten the
        // wait, so the button stays hidden until a check gets through.
        world().log().info("==> No server time; the reward stays locked until a check succeeds");
        if (retrySeconds > 0 && !retryPending_) startRoutine(retryLater());
        return;
    }
    if (timer == kStandby) {
        // The click left only the mark, so the cool-down runs from the first fresh server answer
        // after it, even if several checks failed in between.
        recordClaim(prefs, *clock);
        world().log().info("Day had passed - configuring now");
        _configTimerSettings();
        return;
    }
    // Year, month and day in one integer compare in calendar order across month and year ends. A
    // later date unlocks without a look at the cool-down.
    int today = clock->getCurrentDateNow();
    int claimed = prefs.getInt(kDateKey);
    if (today > claimed) {
        world().log().info("Day has passed");
        enableButton();
    } else if (today == claimed) {
        world().log().info("Same Day - configuring now");
        _configTimerSettings();
    } else {
        // A server date before the claim's leaves the button hidden, as CheckTime set it, and
        // schedules no retry.
        world().log().info("error with date");
    }
}

void DailyReward::_configTimerSettings() {
    engine::Preferences& prefs = world().prefs();
    OnlineTimeManager* clock = OnlineTimeManager::sharedInstance.get();
    std::optional<int> now = clock ? secondsOfDay(clock->getCurrentTimeNow()) : std::nullopt;
    if (!now) return;  // callers have checked: the server time is fresh
    std::optional<int> claimedAt = secondsOfDay(prefs.getString(kTimerKey));
    if (!claimedAt) {
        // A claim time that can't be read would lock the reward for good: the cool-down
        // starts again from this server time instead.
        world().log().warning(
            "==> The stored claim time can't be read; the cool-down starts "
            "again from the server's time");
        recordClaim(prefs, *clock);
        claimedAt = now;
    }
    // With a cool-down of 2:00:00, a claim at second 36000 and now at 37800, elapsed is 1800 and
    // 5400 of 7200 seconds remain, so _value becomes 0.75.
    _startTime = *claimedAt;
    // An invalid setting falls back to 86400 seconds, more than two times on one date can differ,
    // so only the date comparison in updateTime unlocks then.
    _endTime = coolDownIsValid() ? hours * 3600.0 + minutes * 60.0 + seconds : kOneDay;
    double elapsed = *now - _startTime;
    _remainingTime = _endTime - elapsed;
    setProgressWhereWeLeftOff();
    if (elapsed >= _endTime) {
        _timerComplete = true;
        enableButton();
    } else {
        _timerComplete = false;
        disableButton();
        _timerIsReady = true;
    }
}

void DailyReward::setProgressWhereWeLeftOff() {
    // An overdue cool-down gives a negative value, for example (3600 - 5400) / 3600 = -0.5; only
    // the image's fill is clamped.
    _value = static_cast<float>(_remainingTime / _endTime);
    if (_progress) _progress->fillAmount = std::clamp(_value, 0.0f, 1.0f);
}

void DailyReward::update(float dt) {
    if (!_timerIsReady || _timerComplete) return;
    if (world().prefs().getString(kTimerKey).empty()) return;
    _value -= static_cast<float>(dt / _endTime);
    if (_progress) _progress->fillAmount = std::clamp(_value, 0.0f, 1.0f);
    if (_value <= 0) {
        validateTime();
        // Keeps later frames from asking again; _configTimerSettings clears it when the server's
        // time shows that part of the cool-down is left.
        _timerComplete = true;
    }
}

void DailyReward::validateTime() {
    world().log().info("==> Validating time to make sure no speed hack!");
    StartCheck();
}

void DailyReward::enableButton() {
    if (timerButton) {
        timerButton->gameObject().setActive(true);
        timerButton->interactable = true;
    }
    if (_progress) _progress->gameObject().setActive(false);
}

void DailyReward::disableButton() {
    if (timerButton) {
        timerButton->interactable = false;
        timerButton->gameObject().setActive(false);
    }
    if (_progress) _progress->gameObject().setActive(true);
}

void DailyReward::rewardClicked() {
    world().log().info("==> Claim Button Clicked");
    claimReward(RewardToEarn);
    // Has to be stored before the check starts, since updateTime chooses its branch by this text:
    // with the old claim time still there, it would measure the previous claim's cool-down.
    world().prefs().setString(kTimerKey, kStandby);
    StartCheck();
}

void DailyReward::claimReward(int x) {
    world().log().info("YOU EARN " + std::to_string(x) + " REWARDS");
    if (MainMenuLink* menu = MainMenuLink::shown.get()) {
        menu->AddCash(x);
        return;
    }
    // No menu to animate it: the credit lands at once rather than being lost.
    GameManager* gm = GameManager::instance.get();
    if (GameData* record = gm ? gm->Gdata.get() : nullptr) {
        credit(*record, x);
        if (CloudProfileManager* cloud = CloudProfileManager::Instance.get()) cloud->SendGameData();
    }
}

// The name "CheckTime" is bound to StartCheck, which starts the routine; the method CheckTime
// itself only returns a Routine that the caller has to run.
void DailyReward::describe(engine::TypeBuilder<DailyReward>& t) {
    t.field("timerButton", &DailyReward::timerButton)
        .field("_progress", &DailyReward::_progress)
        .field("hours", &DailyReward::hours)
        .field("minutes", &DailyReward::minutes)
        .field("seconds", &DailyReward::seconds)
        .field("retrySeconds", &DailyReward::retrySeconds)
        .field("_timerComplete", &DailyReward::_timerComplete)
        .field("_timerIsReady", &DailyReward::_timerIsReady)
        .field("_startTime", &DailyReward::_startTime)
        .field("_endTime", &DailyReward::_endTime)
        .field("_remainingTime", &DailyReward::_remainingTime)
        .field("_value", &DailyReward::_value)
        .field("RewardToEarn", &DailyReward::RewardToEarn)
        .op("rewardClicked", &DailyReward::rewardClicked)
        .op("CheckTime", &DailyReward::StartCheck)
        .op("validateTime", &DailyReward::validateTime)
        .op("enableButton", &DailyReward::enableButton)
        .op("disableButton", &DailyReward::disableButton);
}

}  // namespace game
