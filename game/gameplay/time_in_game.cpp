#include "game/gameplay/time_in_game.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/world.h"
#include "game/economy/ui_manager.h"
#include "game/gameplay/scene_links.h"

namespace game {

void TimeInGame::start() {
    if (GameData* data = links::record({})) TotalTime = data->TimeInGame;
    invokeRepeating("SendData", 10, 10);
}

void TimeInGame::update(float dt) {
    TotalTime += dt;
    double whole = std::floor(TotalTime);
    auto seconds = static_cast<int64_t>(whole);
    if (GameData* data = links::record({}))
        data->TimeInGame =
            static_cast<int32_t>(std::min<int64_t>(seconds, std::numeric_limits<int32_t>::max()));
    hours = static_cast<int32_t>(seconds % 3600);
    // The 5 s re-arm covers the whole second during which the hour reads 0, so each full hour
    // is charged once.
    if (TotalTime >= 3600 && hours == 0 && chk) {
        chk = false;
        invoke("Check", 5);
        if (UIManager* ui = UIManager::instance.get()) ui->DeductCash(kHourlyCharge);
        links::sendRecord(world());
    }
}

void TimeInGame::SendData() {
    links::sendRecord(world());
}

void TimeInGame::Check() {
    chk = true;
}

void TimeInGame::describe(engine::TypeBuilder<TimeInGame>& t) {
    t.field("TotalTime", &TimeInGame::TotalTime)
        .field("hours", &TimeInGame::hours)
        .field("chk", &TimeInGame::chk)
        .op("SendData", &TimeInGame::SendData)
        .op("Check", &TimeInGame::Check);
}

}  // namespace game
