/*
 * Registers the online components by name and gives a world its back-end client.
 * installOnlineServices turns the launch settings into a BackendSetup, lets chooseBackend make the
 * client, and writes the time endpoint it reports back into LaunchSettings.
 * OnlineTimeManager::awake reads that endpoint, so the services must be installed before such an
 * object wakes.
 */
#include "game/online/register_types.h"

#include "engine/core/json.h"
#include "engine/core/world.h"
#include "game/online/cloud_profile_manager.h"
#include "game/online/daily_reward.h"
#include "game/online/leaderboard_manager.h"
#include "game/online/online_time_manager.h"
#include "game/online/panel_pop_in.h"
#include "game/state/launch_settings.h"
#include "services/backend/backend_choice.h"
#include "services/backend/backend_service.h"

namespace game {

namespace {

constexpr const char* kBackendSettingsFile = "settings/backend.json";

// The title the embedded server serves; it must be the one the cloud profile logs in with.
std::string readTitleId(engine::World& world) {
    auto text = world.assets().readText(kBackendSettingsFile);
    if (!text) {
        world.log().error(std::string(kBackendSettingsFile) +
                          " is missing: the embedded "
                          "back-end serves no title, so every login fails");
        return {};
    }
    engine::JsonOptions opts;
    opts.allowComments = true;
    engine::JsonResult r = engine::parseJson(*text, opts);
    // The parsed value is searched only after a successful parse. A null here stands for a parse
    // error or a missing key alike, and r.ok() picks the message below.
    const engine::Value* title = r.ok() ? r.value.find("titleId") : nullptr;
    if (!title || !title->isString() || title->asString().empty()) {
        world.log().error(std::string(kBackendSettingsFile) + ": " +
                          (r.ok() ? "\"titleId\" must be a non-empty string" : r.describe()));
        return {};
    }
    return title->asString();
}

}  // namespace

void registerOnlineTypes(engine::Registry& registry) {
    engine::registerType<CloudProfileManager>(registry, "CloudProfileManager");
    engine::registerType<OnlineTimeManager>(registry, "OnlineTimeManager");
    engine::registerType<DailyReward>(registry, "DailyReward");
    engine::registerType<LeaderboardManager>(registry, "LeaderboardManager");
    engine::registerType<PanelPopIn>(registry, "PanelPopIn");
}

void installOnlineServices(engine::World& world) {
    // A client installed earlier wins: a second call changes nothing, not even backendTimeUrl.
    if (world.get<services::backend::BackendService>()) return;
    auto* launch = world.get<LaunchSettings>();
    if (!launch) return;
    services::backend::BackendSetup setup;
    setup.mode = launch->backend;
    // Without a data directory the database lives in memory and is gone when it closes; a dataDir
    // of "save" gives "save/backend.sqlite3".
    setup.databaseFile =
        world.config().dataDir.empty() ? ":memory:" : world.config().dataDir + "/backend.sqlite3";
    // Other modes never read the settings file, so its absence logs no error for them. An empty
    // title doesn't stop the installation either.
    if (setup.mode == "embedded") setup.titleId = readTitleId(world);
    setup.lockstep = launch->lockstep;
    // The world outlives its back-end client, whose notes arrive on the main thread.
    setup.log = [&world](const std::string& line) { world.log().info(line); };
    services::backend::BackendChoice choice = services::backend::chooseBackend(setup);
    world.log().info(choice.note);
    launch->backendTimeUrl = choice.timeUrl;
    world.install<services::backend::BackendService>(std::move(choice.client));
}

}  // namespace game
