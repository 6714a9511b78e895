#include "services/backend/backend_api.h"

#include <chrono>
#include <ctime>
#include <set>

#include "engine/core/json.h"
#include "engine/core/utf8.h"
#include "services/backend/api_checks.h"
#include "services/backend/backend_wire.h"

namespace services::backend {

namespace {

constexpr size_t kIdBytes = 100;
constexpr size_t kDeviceTextBytes = 200;
constexpr size_t kKeyBytes = 64;
constexpr size_t kStatisticNameBytes = 64;
constexpr size_t kMaxStatisticsPerUpdate = 25;
constexpr int64_t kMaxLeaderboardStart = 1'000'000;

ApiResponse json(const engine::Value& v) {
    return ApiResponse{200, engine::toJson(v), "application/json"};
}

}  // namespace

std::string localTimeText(int64_t secondsSinceEpoch) {
    auto t = static_cast<std::time_t>(secondsSinceEpoch);
    std::tm local{};
    localtime_r(&t, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d/%H:%M:%S", &local);
    return buf;
}

std::string errorBody(const std::string& code, const std::string& message) {
    engine::Value e = engine::Value::object();
    e.set("code", code);
    e.set("message", message);
    engine::Value body = engine::Value::object();
    body.set("error", std::move(e));
    return engine::toJson(body);
}

BackendApi::BackendApi(BackendStore& store, ApiSettings settings)
    : store_(store),
      settings_(std::move(settings)),
      sessions_(settings_.sessionLifetimeSeconds, settings_.maxSessions) {}

int64_t BackendApi::now() const {
    if (settings_.now) return settings_.now();
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

ApiResponse BackendApi::handle(const ApiRequest& r) {
    try {
        if (r.path == wire::kTime) {
            if (r.method != "GET")
                throw ApiError(405, wire::kMethodNotAllowed, "the time is read with GET");
            std::string text = settings_.timeText ? settings_.timeText() : localTimeText(now());
            return ApiResponse{200, text, "text/plain; charset=utf-8"};
        }
        struct Route {
            const char* path;
            bool session;  // false for the logins, the only calls made without one
            ApiResponse (BackendApi::*handler)(const std::string& player, const std::string& body);
        };
        static const Route routes[] = {
            {wire::kLoginCustomId, false, &BackendApi::loginCustomId},
            {wire::kLoginAndroidDevice, false, &BackendApi::loginAndroidDevice},
            {wire::kLoginGameCenter, false, &BackendApi::loginGameCenter},
            {wire::kDisplayName, true, &BackendApi::updateDisplayName},
            {wire::kGetUserData, true, &BackendApi::getUserData},
            {wire::kUpdateUserData, true, &BackendApi::updateUserData},
            {wire::kUpdateStatistics, true, &BackendApi::updateStatistics},
            {wire::kGetLeaderboard, true, &BackendApi::getLeaderboard},
        };
        for (const Route& route : routes) {
            if (r.path != route.path) continue;
            if (r.method != "POST")
                throw ApiError(405, wire::kMethodNotAllowed, r.path + " takes POST");
            std::string player = route.session ? authenticate(r.token) : std::string();
            return (this->*route.handler)(player, r.body);
        }
        throw ApiError(404, wire::kNotFound, "no such call: " + r.path);
    } catch (const ApiError& e) {
        return ApiResponse{e.status, errorBody(e.code, e.what()), "application/json"};
    } catch (const std::exception& e) {
        if (onInternalError) onInternalError(r.path + ": " + e.what());
        return ApiResponse{500, errorBody(wire::kInternalError, "the server could not do this"),
                           "application/json"};
    }
}

std::string BackendApi::authenticate(const std::string& token) {
    if (token.empty())
        throw ApiError(401, wire::kNotAuthenticated, "this call needs a session token");
    SessionTable::Result s = sessions_.check(token, now());
    if (s.check == SessionTable::Check::Expired)
        throw ApiError(401, wire::kSessionExpired, "the session has expired: log in again");
    if (s.check != SessionTable::Check::Valid)
        throw ApiError(401, wire::kInvalidSessionToken, "the session token is not valid");
    return s.playerId;
}

void BackendApi::checkTitle(const std::string& titleId) const {
    if (titleId != settings_.titleId)
        throw ApiError(400, wire::kInvalidTitleId, "this server does not serve that title");
}

ApiResponse BackendApi::finishLogin(const std::optional<LoginOutcome>& outcome) {
    if (!outcome)
        throw ApiError(404, wire::kAccountNotFound,
                       "no account uses this login, and creating one was not asked for");
    engine::Value out = engine::Value::object();
    out.set("playerId", outcome->playerId);
    out.set("newlyCreated", outcome->newlyCreated);
    out.set("sessionToken", sessions_.open(outcome->playerId, now()));
    out.set("sessionExpiresIn", sessions_.lifetimeSeconds());
    return json(out);
}

ApiResponse BackendApi::loginCustomId(const std::string& /*player*/, const std::string& text) {
    Body b(text, {"titleId", "customId", "createAccount"});
    checkTitle(b.id("titleId", kIdBytes));
    std::string id = b.id("customId", kIdBytes);
    return finishLogin(store_.login(IdKind::CustomId, id, b.flag("createAccount", false), now()));
}

ApiResponse BackendApi::loginAndroidDevice(const std::string& /*player*/, const std::string& text) {
    Body b(text, {"titleId", "deviceId", "deviceModel", "os", "createAccount"});
    checkTitle(b.id("titleId", kIdBytes));
    std::string id = b.id("deviceId", kIdBytes);
    std::string model = b.text("deviceModel", kDeviceTextBytes, false);
    std::string os = b.text("os", kDeviceTextBytes, false);
    return finishLogin(
        store_.login(IdKind::AndroidDevice, id, b.flag("createAccount", false), now(), model, os));
}

ApiResponse BackendApi::loginGameCenter(const std::string& /*player*/, const std::string& text) {
    Body b(text, {"titleId", "playerId", "createAccount"});
    checkTitle(b.id("titleId", kIdBytes));
    std::string id = b.id("playerId", kIdBytes);
    return finishLogin(store_.login(IdKind::GameCenter, id, b.flag("createAccount", false), now()));
}

ApiResponse BackendApi::updateDisplayName(const std::string& player, const std::string& text) {
    Body b(text, {"displayName"});
    const engine::Value* v = b.member("displayName");
    if (!v || !v->isString()) b.fail("'displayName' must be a string");
    const std::string& name = v->asString();
    size_t points = 0;
    if (!engine::isValidUtf8(name, &points) || hasControlCharacters(name) || points == 0 ||
        points > settings_.maxDisplayNameCodePoints)
        throw ApiError(400, wire::kInvalidDisplayName,
                       "a display name is 1 to " +
                           std::to_string(settings_.maxDisplayNameCodePoints) +
                           " characters without control characters");
    store_.setDisplayName(player, name);
    engine::Value out = engine::Value::object();
    out.set("displayName", name);
    return json(out);
}

ApiResponse BackendApi::getUserData(const std::string& player, const std::string& text) {
    Body b(text, {"playerId"});
    std::string asked = b.text("playerId", kIdBytes, false);
    // Players read only their own data; whether another id exists is not told.
    if (!asked.empty() && asked != player)
        throw ApiError(403, wire::kNotAuthorized,
                       "a player's data can be read by that player only");
    engine::Value data = engine::Value::object();
    for (const auto& [key, value] : store_.userData(player)) {
        engine::Value record = engine::Value::object();
        record.set("value", value);
        data.set(key, std::move(record));
    }
    engine::Value out = engine::Value::object();
    out.set("data", std::move(data));
    return json(out);
}

ApiResponse BackendApi::updateUserData(const std::string& player, const std::string& text) {
    Body b(text, {"data"});
    const engine::Value* data = b.member("data");
    if (!data || !data->isObject()) b.fail("'data' must be an object of key -> text");
    if (data->size() == 0 || data->size() > settings_.maxUserDataEntriesPerUpdate)
        b.fail("'data' must hold 1 to " + std::to_string(settings_.maxUserDataEntriesPerUpdate) +
               " entries");
    Entries entries;
    for (const auto& [key, value] : data->asObject()) {
        if (key.empty() || key.size() > kKeyBytes || !engine::isValidUtf8(key) ||
            hasControlCharacters(key))
            b.fail("a key must be 1 to " + std::to_string(kKeyBytes) +
                   " bytes of text without control characters");
        if (!value.isString()) b.fail("the value of '" + key + "' must be a string");
        if (value.asString().size() > settings_.maxUserDataValueBytes)
            throw ApiError(400, wire::kDataLimitExceeded,
                           "the value of '" + key + "' is longer than " +
                               std::to_string(settings_.maxUserDataValueBytes) + " bytes");
        if (!engine::isValidUtf8(value.asString()))
            b.fail("the value of '" + key + "' must be UTF-8");
        entries.emplace_back(key, value.asString());
    }
    if (!store_.updateUserData(player, entries, settings_.maxUserDataKeys, now()))
        throw ApiError(
            400, wire::kDataLimitExceeded,
            "a player holds at most " + std::to_string(settings_.maxUserDataKeys) + " keys");
    engine::Value out = engine::Value::object();
    out.set("keys", static_cast<int64_t>(entries.size()));
    return json(out);
}

ApiResponse BackendApi::updateStatistics(const std::string& player, const std::string& text) {
    Body b(text, {"statistics"});
    const engine::Value* list = b.member("statistics");
    if (!list || !list->isArray() || list->size() == 0 || list->size() > kMaxStatisticsPerUpdate)
        b.fail("'statistics' must be a list of 1 to " + std::to_string(kMaxStatisticsPerUpdate) +
               " statistics");
    std::vector<StatisticValue> values;
    std::set<std::string> names;
    for (size_t i = 0; i < list->size(); ++i) {
        Body s(list->asArray()[i], "statistics[" + std::to_string(i) + "]",
               {"name", "value", "version"});
        StatisticValue v;
        v.name = s.id("name", kStatisticNameBytes);
        v.value = static_cast<int32_t>(s.integer("value", INT32_MIN, INT32_MAX));
        if (auto version = s.optionalInteger("version", 0, INT32_MAX))
            v.version = static_cast<int32_t>(*version);
        if (!names.insert(v.name).second) s.fail("statistic '" + v.name + "' given twice");
        values.push_back(std::move(v));
    }
    if (!store_.updateStatistics(player, values))
        throw ApiError(400, wire::kStatisticVersionMismatch,
                       "a statistic names a version that is not its current one");
    engine::Value out = engine::Value::object();
    out.set("updated", static_cast<int64_t>(values.size()));
    return json(out);
}

ApiResponse BackendApi::getLeaderboard(const std::string& /*player*/, const std::string& text) {
    Body b(text, {"statistic", "start", "maxRows", "profile"});
    std::string statistic = b.id("statistic", kStatisticNameBytes);
    auto start =
        static_cast<int32_t>(b.optionalInteger("start", 0, kMaxLeaderboardStart).value_or(0));
    auto maxRows = static_cast<int32_t>(b.integer("maxRows", 1, settings_.maxLeaderboardRows));
    bool withName = false, withOrigination = false;
    if (const engine::Value* p = b.member("profile")) {
        Body profile(*p, "profile", {"displayName", "origination"});
        withName = profile.flag("displayName", false);
        withOrigination = profile.flag("origination", false);
    }
    engine::Value rows = engine::Value::array();
    int32_t position = start;
    for (const BoardRow& row : store_.leaderboard(statistic, start, maxRows)) {
        engine::Value r = engine::Value::object();
        r.set("position", position++);
        r.set("playerId", row.playerId);
        r.set("value", row.value);
        if (withName)
            r.set("displayName",
                  row.displayName ? engine::Value(*row.displayName) : engine::Value());
        if (withOrigination) r.set("origination", originationName(row.origination));
        rows.push(std::move(r));
    }
    engine::Value out = engine::Value::object();
    out.set("statistic", statistic);
    out.set("version", store_.statisticVersion(statistic));
    out.set("rows", std::move(rows));
    return json(out);
}

}  // namespace services::backend
