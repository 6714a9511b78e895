/*
 * Loads the level's time in start, subtracts each frame's time in update, and opens the lose panel
 * once at zero.
 */
#include "game/gameplay/time_handler.h"

#include <cmath>
#include <cstdio>

#include "engine/core/world.h"
#include "game/gameplay/game_play_handler.h"
#include "game/gameplay/ui_manager.h"

namespace game {

void TimeHandler::awake() {
    // The first handler to wake keeps the instance; onDestroy clears it only for that one.
    if (!instance) instance = this;
}

void TimeHandler::onDestroy() {
    if (instance.get() == this) instance.reset();
}

void TimeHandler::start() {
    if (GamePlayHandler* director = GamePlayHandler::instance.get())
        if (const Levels* entry = director->currentLevelEntry()) timeLeft = entry->Time;
}

std::string TimeHandler::format(float seconds) {
    // For 125.7 seconds this gives 2 minutes and 5 seconds, shown as "02:05"; 3725 gives "62:05",
    // as there is no hours part.
    long minutes = static_cast<long>(std::floor(seconds / 60.0f));
    long secs = static_cast<long>(std::floor(std::fmod(seconds, 60.0f)));
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02ld:%02ld", minutes, secs);
    return buf;
}

void TimeHandler::update(float dt) {
    if (!check) return;
    timeLeft -= dt;
    time = format(timeLeft);
    UIManager* ui = UIManager::instance.get();
    if (ui && ui->TimeLeftText) ui->TimeLeftText->text = time;
    if (timeLeft > 0) return;
    // The last step usually overshoots below zero, where both floors give -1, so the value and the
    // label are rewritten.
    timeLeft = 0;
    time = "00:00";
    if (ui && ui->TimeLeftText) ui->TimeLeftText->text = time;
    check = false;
    if (ui) ui->OpenLosePanel(kLoseScoreMin, kLoseScoreMax);
}

void TimeHandler::describe(engine::TypeBuilder<TimeHandler>& t) {
    t.field("timeLeft", &TimeHandler::timeLeft)
        .field("check", &TimeHandler::check)
        .field("time", &TimeHandler::time)
        .statics("instance", [] { return instance; });
}

}  // namespace game
