/*
 * Registers the advertising components and builds the ad services of a world. The settings begin
 * with the struct's own defaults, take their mode from the launch settings, then their lengths and
 * reward from a JSON file, and are handed over at installation, so both sources have to be read
 * before that last step. A missing or unusable value leaves the default in place, so bad input
 * never keeps the services from being installed.
 */
#include "game/ads/register_types.h"

#include "engine/core/json.h"
#include "engine/core/world.h"
#include "game/ads/monetization_manager.h"
#include "game/ads/rewarded_button_watch.h"
#include "game/state/launch_settings.h"

namespace game {

namespace {

constexpr const char* kAdSettingsFile = "settings/ads.json";

// Reads the lengths; a bad file keeps the defaults and says why.
void readAdSettings(engine::World& world, services::ads::AdSettings& s) {
    auto text = world.assets().readText(kAdSettingsFile);
    if (!text) return;
    engine::JsonOptions opts;
    opts.allowComments = true;
    engine::JsonResult r = engine::parseJson(*text, opts);
    if (!r.ok() || !r.value.isObject()) {
        world.log().error(std::string(kAdSettingsFile) + ": " +
                          (r.ok() ? "expected an object" : r.describe()) +
                          "; the ads keep their default lengths");
        return;
    }
    // Writes to `out` only when the key holds a number from 0 to 600, both ends included: 600 is
    // taken, while 601 is logged and the default stays. An absent key is silent, so the file may
    // list just the lengths it changes.
    auto seconds = [&](const char* key, double& out) {
        const engine::Value* v = r.value.find(key);
        if (!v) return;
        if (!v->isNumber() || v->asDouble() < 0 || v->asDouble() > 600) {
            world.log().error(std::string(kAdSettingsFile) + ": \"" + key +
                              "\" must be a number of seconds from 0 to 600");
            return;
        }
        out = v->asDouble();
    };
    seconds("loadSeconds", s.loadSeconds);
    seconds("interstitialSeconds", s.interstitialSeconds);
    seconds("rewardedSeconds", s.rewardedSeconds);
    // A reward value of the wrong type is skipped without a log line.
    if (const engine::Value* v = r.value.find("rewardAmount"); v && v->isNumber())
        s.rewardAmount = v->asDouble();
    if (const engine::Value* v = r.value.find("rewardType"); v && v->isString())
        s.rewardType = v->asString();
}

}  // namespace

void registerAdsTypes(engine::Registry& registry) {
    engine::registerType<MonetizationManager>(registry, "MonetizationManager");
    engine::registerType<RewardedVideoButtonWatch>(registry, "RewardedVideoButtonWatch");
}

void installAdServices(engine::World& world) {
    if (world.get<services::ads::AdServices>()) return;
    services::ads::AdSettings s;
    if (auto* launch = world.get<LaunchSettings>()) {
        auto mode = services::ads::parseAdMode(launch->ads);
        if (mode)
            s.mode = *mode;
        else
            world.log().error("unknown ads mode '" + launch->ads + "'; ads are always ready");
    }
    readAdSettings(world, s);
    world.install<services::ads::AdServices>(world, s);
}

}  // namespace game
