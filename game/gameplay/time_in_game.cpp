#include "game/gameplay/time_in_game.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/world.h"
#include "game/gameplay/scene_links.h"
#include "game/gameplay/ui_manager.h"

namespace game {

void TimeInGame::start() {
    if (GameData* data = links::record({})) TotalTime = data->TimeInGame;
    invokeRepeating("SendData", 10, 10);
    counting_ = true;
}

void TimeInGame::update(float dt) {
    auto before = static_cast<int64_t>(std::floor(TotalTime));
    TotalTime += dt;
    auto seconds = static_cast<int64_t>(std::floor(TotalTime));
    if (GameData* data = links::record({}))
        data->TimeInGame =
            static_cast<int32_t>(std::min<int64_t>(seconds, std::numeric_limits<int32_t>::max()));
    hours = static_cast<int32_t>(seconds % 3600);
    // An hour is charged as play crosses into it, never for a total it starts at: the save
    // made with the charge already holds that total, so a restart within the hour's first
    // second does not charge it again. (A long frame that steps over the zero second still
    // crosses, so the hour is not skipped either.)
    if (seconds / 3600 > before / 3600 && chk) {
        chk = false;
        invoke("Check", 5);
        if (UIManager* ui = UIManager::instance.get()) ui->DeductCash(kHourlyCharge);
        links::sendRecord(world());
    }
}

void TimeInGame::onDestroy() {
    // The scene's end (a change of scene, or quitting) saves the play time since the last
    // periodic save (only when it counted: level 0 has no play time to keep).
    if (counting_) links::sendRecord(world());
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
