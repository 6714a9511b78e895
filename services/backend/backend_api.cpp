/*
 * Turns one request into one answer: the path picks a handler, the session token is checked where
 * the route asks for it, the handler reads the body strictly through Body, and the store does the
 * lasting work. Failures travel as exceptions, so a handler simply throws ApiError and the entry
 * point shapes the error answer. Logins and refreshes hand out two tokens: a signed access token
 * checked without the store, and a refresh token whose hash the store keeps and which is replaced
 * at each use. Later calls take the player's id from the access token rather than from the body.
 * The two rate limiters and the counters are shared by all requests to the same object.
 */
#include "services/backend/backend_api.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <ctime>
#include <set>

#include "engine/core/json.h"
#include "engine/core/utf8.h"
#include "services/backend/api_checks.h"
#include "services/backend/backend_wire.h"
#include "services/backend/display_name.h"
#include "services/backend/secure_random.h"

namespace services::backend {

namespace {

// Upper limits on what a request may carry, all in bytes rather than characters except the last,
// which counts the statistics in one update.
constexpr size_t kIdBytes = 100;
constexpr size_t kDeviceTextBytes = 200;
constexpr size_t kKeyBytes = 64;
constexpr size_t kStatisticNameBytes = 64;
constexpr size_t kMaxStatisticsPerUpdate = 25;
// Counting rows from the top costs more the deeper the page; deeper pages go by cursor.
constexpr int64_t kMaxLeaderboardStart = 10'000;
// Positions travel as int32_t, so no cursor is written for a position at or past this, and none
// beyond it is accepted.
constexpr int64_t kMaxBoardPosition = INT32_MAX;
// A refresh token: "SESSION.SECRET", the session's id and a secret whose hash only the
// store holds.
constexpr size_t kSessionIdBytes = 16;
// Counted before hex encoding, so a secret takes 64 characters and a session id 32; a whole token
// is 32 + 1 + 64 = 97 characters, well under the limit below.
constexpr size_t kRefreshSecretBytes = 32;
constexpr size_t kMaxRefreshTokenBytes = 200;

// The length must match exactly, and uppercase digits are refused, so each id or secret has a
// single accepted spelling.
bool isLowerHex(std::string_view s, size_t chars) {
    if (s.size() != chars) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// One answer shared by malformed, unknown and revoked tokens, so the client isn't told which of
// these it was.
ApiError invalidSession() {
    return ApiError(401, wire::kInvalidSessionToken, "the session token is not valid");
}

// A cursor as the client holds it: "position:value:entryOrder", the position being the
// next row's. Read strictly: it comes back from outside.
std::string boardCursorText(int32_t position, const BoardCursor& c) {
    return std::to_string(position) + ":" + std::to_string(c.value) + ":" +
           std::to_string(c.entryOrder);
}

// "100:2500:42" gives position 100, value 2500 and entryOrder 42. Anything that doesn't parse
// completely gives nullopt, which the caller turns into a 400.
std::optional<std::pair<int32_t, BoardCursor>> readBoardCursor(std::string_view text) {
    int64_t parts[3];
    for (int i = 0; i < 3; ++i) {
        // The first two parts end at a colon and the last takes all that remains, so a fourth part
        // leaves a colon in the third piece and fails the full-length check below.
        size_t end = i < 2 ? text.find(':') : text.size();
        if (end == std::string_view::npos) return std::nullopt;
        std::string_view piece = text.substr(0, end);
        auto [p, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), parts[i]);
        // from_chars reports overflow through ec and stops at the first character that is no
        // digit, so "12x" is caught only by comparing p with the end of the piece. Leading spaces
        // and a plus sign are refused too.
        if (ec != std::errc() || p != piece.data() + piece.size() || piece.empty())
            return std::nullopt;
        text.remove_prefix(i < 2 ? end + 1 : end);
    }
    // These ranges have to be checked before the casts below, which would otherwise silently
    // change a value too large for 32 bits.
    if (parts[0] < 0 || parts[0] > kMaxBoardPosition || parts[1] < INT32_MIN ||
        parts[1] > INT32_MAX || parts[2] < 0)
        return std::nullopt;
    return std::pair{static_cast<int32_t>(parts[0]),
                     BoardCursor{static_cast<int32_t>(parts[1]), parts[2]}};
}

ApiResponse json(const engine::Value& v) {
    return ApiResponse{200, engine::toJson(v), "application/json"};
}

}  // namespace

// The offset is added to the seconds first and the sum is then broken down as if it were UTC: 0
// seconds with an offset of 120 gives "1970-01-01/02:00:00". gmtime_r fills the caller's own
// struct, so concurrent requests don't share a buffer.
std::string zonedTimeText(int64_t secondsSinceEpoch, int offsetMinutes) {
    // A fixed offset, not the machine's zone: every server of the game tells the same time.
    auto t = static_cast<std::time_t>(secondsSinceEpoch + int64_t{offsetMinutes} * 60);
    std::tm zoned{};
    gmtime_r(&t, &zoned);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d/%H:%M:%S", &zoned);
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

// The settings parameter is moved from at once, so the later members read settings_ instead. That
// relies on settings_ being declared before signer_, logins_ and accounts_ in the class, since
// members are initialised in declaration order.
BackendApi::BackendApi(Store& store, ApiSettings settings)
    : store_(store),
      settings_(std::move(settings)),
      signer_(settings_.tokenKeys ? *settings_.tokenKeys : TokenKeyRing::random()),
      logins_(settings_.loginsPerAddress),
      accounts_(settings_.accountsPerAddress) {}

// Wall-clock seconds, used for session and token expiry: these times are stored or signed and must
// mean the same after a restart.
int64_t BackendApi::now() const {
    if (settings_.now) return settings_.now();
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// For the rate limits only. The steady clock never goes back, so setting the system's clock
// doesn't disturb them; its values have no meaning as a date and must not be mixed with now().
// With a clock from the settings, time moves in steps of 1000 ms.
int64_t BackendApi::nowMs() const {
    if (settings_.now) return settings_.now() * 1000;
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Gives nullopt when no account uses the id and `create` is false; throws a 429 with the waiting
// time when the address is over either limit. The login limit is asked before the store is
// touched.
std::optional<LoginOutcome> BackendApi::login(const std::string& address, IdKind kind,
                                              const std::string& id, bool create,
                                              const std::string& model, const std::string& os) {
    auto tooMany = [](const char* what, int64_t retry) {
        ApiError e(429, wire::kTooManyRequests,
                   std::string("too many ") + what + " from this address: try again in " +
                       std::to_string(retry) + " s");
        e.retryAfterSeconds = retry;
        return e;
    };
    int64_t retry = 0;
    if (!logins_.allow(address, nowMs(), &retry)) {
        ApiCounters::add(counters.limitedLogins);
        throw tooMany("logins", retry);
    }
    // Looks the account up without creating it, even when creation is allowed, so that only a
    // login that really needs a new account is held against the stricter account limit. Returning
    // players behind a busy address are then not stopped by it.
    auto found = store_.login(kind, id, false, now(), model, os);
    if (found || !create) return found;
    if (!accounts_.allow(address, nowMs(), &retry)) {
        ApiCounters::add(counters.limitedAccounts);
        throw tooMany("new accounts", retry);
    }
    return store_.login(kind, id, true, now(), model, os);
}

ApiResponse BackendApi::handle(const ApiRequest& r) {
    try {
        // Answered ahead of the route table because it differs from every route there: it takes
        // GET, needs no session and answers plain text instead of JSON.
        if (r.path == wire::kTime) {
            if (r.method != "GET")
                throw ApiError(405, wire::kMethodNotAllowed, "the time is read with GET");
            std::string text = settings_.timeText
                                   ? settings_.timeText()
                                   : zonedTimeText(now(), settings_.timeZoneOffsetMinutes);
            return ApiResponse{200, text, "text/plain; charset=utf-8"};
        }
        // The handlers share one signature so that a single table can hold them as member function
        // pointers; a new call needs a row here and its handler.
        struct Route {
            const char* path;
            bool session;  // false for the logins, the only calls made without one
            ApiResponse (BackendApi::*handler)(const std::string& player,
                                               const ApiRequest& request);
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
            {wire::kRefreshSession, false, &BackendApi::refreshSession},
            {wire::kLogout, false, &BackendApi::logout},  // by either token: checks its own
        };
        for (const Route& route : routes) {
            if (r.path != route.path) continue;
            if (r.method != "POST")
                throw ApiError(405, wire::kMethodNotAllowed, r.path + " takes POST");
            // Runs before the handler reads the body, so a call without a valid session gets its
            // 401 whatever the body holds. Handlers of routes without a session receive an empty
            // player and must not rely on it.
            std::string player = route.session ? authenticate(r.token).playerId : std::string();
            return (this->*route.handler)(player, r);
        }
        throw ApiError(404, wire::kNotFound, "no such call: " + r.path);
    } catch (const ApiError& e) {
        // ApiError derives from std::runtime_error, so this handler has to stand before the one
        // for std::exception; the other way round, every refusal would become a 500.
        ApiResponse out{e.status, errorBody(e.code, e.what()), "application/json", {}};
        if (e.retryAfterSeconds > 0)
            out.headers.emplace_back("Retry-After", std::to_string(e.retryAfterSeconds));
        return out;
    } catch (const std::exception& e) {
        // The exception's own text goes only to the onInternalError callback, while the client
        // gets a fixed sentence, since that text may speak of the server's insides.
        ApiCounters::add(counters.internalErrors);
        if (onInternalError) onInternalError(r.path + ": " + e.what());
        return ApiResponse{500, errorBody(wire::kInternalError, "the server could not do this"),
                           "application/json"};
    }
}

// Tells an expired token from an invalid one by its error code, so a client can know that its
// token was once good. No store lookup happens here, so a revoked session isn't noticed.
AccessClaims BackendApi::authenticate(const std::string& token) {
    if (token.empty())
        throw ApiError(401, wire::kNotAuthenticated, "this call needs a session token");
    TokenSigner::Result s = signer_.check(token, now());
    if (s.check == TokenSigner::Check::Expired)
        throw ApiError(401, wire::kSessionExpired, "the session has expired: log in again");
    if (s.check != TokenSigner::Check::Valid) throw invalidSession();
    return s.claims;
}

// Adds its four fields to an object the caller has already begun. Only the secret's hash goes into
// the record; the secret itself exists just long enough to be put in the answer, and can't be read
// back from the store later.
void BackendApi::openSession(const std::string& playerId, engine::Value& answer) {
    SessionRecord record;
    record.sessionId = randomHex(kSessionIdBytes);
    record.playerId = playerId;
    std::string secret = randomHex(kRefreshSecretBytes);
    record.refreshHash = sha256Hex(secret);
    // Read once, so that the stored end and the remaining seconds in the answer are reckoned from
    // the same moment.
    int64_t at = now();
    record.expiresAt = at + settings_.sessionLifetimeSeconds;
    // Stored before any token is signed: if this throws, the client gets an error and no tokens
    // for a session that was not saved.
    store_.addSession(record, settings_.sessionsPerPlayer);
    // An access token must not outlive its session. With the default settings it lasts 900 s of
    // the session's 86400; with a session lifetime of 600 s it would last 600.
    int64_t accessEnds = std::min(at + settings_.accessTokenSeconds, record.expiresAt);
    answer.set("sessionToken", signer_.sign({playerId, record.sessionId, accessEnds}));
    answer.set("sessionExpiresIn", accessEnds - at);
    answer.set("refreshToken", record.sessionId + "." + secret);
    answer.set("refreshExpiresIn", record.expiresAt - at);
}

// Changes nothing when the token is good: replacing it is left to refreshSession, and ending the
// session to logout. The hash is compared before the expiry, so a replaced token is reported as
// used even when the session has also run out.
SessionRecord BackendApi::checkRefresh(const std::string& refreshToken) {
    size_t dot = refreshToken.find('.');
    if (dot == std::string::npos) throw invalidSession();
    std::string id = refreshToken.substr(0, dot), secret = refreshToken.substr(dot + 1);
    // The exact shape is checked first, so malformed text never reaches the store or the hash.
    if (!isLowerHex(id, kSessionIdBytes * 2) || !isLowerHex(secret, kRefreshSecretBytes * 2))
        throw invalidSession();
    std::optional<SessionRecord> s = store_.session(id);
    if (!s || s->revoked) throw invalidSession();
    if (!sameSecret(sha256Hex(secret), s->refreshHash)) {
        // Either made up or used before: a refresh token works once, so two holders of
        // one means it was copied. Neither keeps the session.
        store_.revokeSession(id);
        throw ApiError(401, wire::kInvalidSessionToken,
                       "this refresh token was used already: the session has ended");
    }
    // The end itself no longer counts: a session with expiresAt 1000 is good at 999 and expired at
    // 1000.
    if (now() >= s->expiresAt)
        throw ApiError(401, wire::kSessionExpired, "the session has expired: log in again");
    return *s;
}

// Trades a refresh token for a new pair under the same session id. The hash that checkRefresh saw
// is passed to rotateSession along with the new one, because two requests with the same token can
// both pass the check, and the swap then decides between them.
ApiResponse BackendApi::refreshSession(const std::string& /*player*/, const ApiRequest& request) {
    Body b(request.body, {"refreshToken"});
    SessionRecord s = checkRefresh(b.text("refreshToken", kMaxRefreshTokenBytes));
    std::string secret = randomHex(kRefreshSecretBytes);
    int64_t at = now();
    // The session keeps its end: refreshing renews access, not the login itself.
    if (!store_.rotateSession(s.sessionId, s.refreshHash, sha256Hex(secret), s.expiresAt, at)) {
        // Another refresh with the same token got there first: the same copy as above.
        store_.revokeSession(s.sessionId);
        throw ApiError(401, wire::kInvalidSessionToken,
                       "this refresh token was used already: the session has ended");
    }
    // Close to the session's end the access token gets shorter: with 300 s left it lasts 300 s,
    // not the usual 900.
    int64_t accessEnds = std::min(at + settings_.accessTokenSeconds, s.expiresAt);
    engine::Value out = engine::Value::object();
    out.set("playerId", s.playerId);
    out.set("sessionToken", signer_.sign({s.playerId, s.sessionId, accessEnds}));
    out.set("sessionExpiresIn", accessEnds - at);
    out.set("refreshToken", s.sessionId + "." + secret);
    out.set("refreshExpiresIn", s.expiresAt - at);
    ApiCounters::add(counters.refreshesIssued);
    return json(out);
}

// Accepts either token: the refresh token in the body, or the access token of the request when the
// body names none. The body must still be a JSON object in both cases.
ApiResponse BackendApi::logout(const std::string& /*player*/, const ApiRequest& request) {
    Body b(request.body, {"refreshToken"});
    std::string refresh = b.text("refreshToken", kMaxRefreshTokenBytes, false);
    // A refresh token in the body takes precedence, and then the access token isn't looked at. If
    // the one given fails its check, the call fails with it instead of trying the other.
    std::string sessionId =
        refresh.empty() ? authenticate(request.token).sessionId : checkRefresh(refresh).sessionId;
    // The refresh token stops working now; access tokens already out end by their expiry,
    // since they are checked without the database.
    store_.revokeSession(sessionId);
    engine::Value out = engine::Value::object();
    out.set("loggedOut", true);
    return json(out);
}

// The login handlers call this before anything else is done with the login, so a request for
// another title uses up no rate limit and reaches no account.
void BackendApi::checkTitle(const std::string& titleId) const {
    if (titleId != settings_.titleId)
        throw ApiError(400, wire::kInvalidTitleId, "this server does not serve that title");
}

// The shared end of all three logins. An empty outcome means there was no account and no wish to
// create one. The counter comes after openSession, so a login whose session could not be stored
// isn't counted.
ApiResponse BackendApi::finishLogin(const std::optional<LoginOutcome>& outcome) {
    if (!outcome)
        throw ApiError(404, wire::kAccountNotFound,
                       "no account uses this login, and creating one was not asked for");
    engine::Value out = engine::Value::object();
    out.set("playerId", outcome->playerId);
    out.set("newlyCreated", outcome->newlyCreated);
    openSession(outcome->playerId, out);
    ApiCounters::add(counters.loginsIssued);
    return json(out);
}

// An absent createAccount means false here, while the client's request structs start from true; a
// client has to send the flag to get an account made.
ApiResponse BackendApi::loginCustomId(const std::string& /*player*/, const ApiRequest& request) {
    const std::string& text = request.body;
    Body b(text, {"titleId", "customId", "createAccount"});
    checkTitle(b.id("titleId", kIdBytes));
    std::string id = b.id("customId", kIdBytes);
    return finishLogin(
        login(request.address, IdKind::CustomId, id, b.flag("createAccount", false)));
}

// The model and the system are optional and become "" when absent; they are passed on to the store
// with the login but play no part in the checks here.
ApiResponse BackendApi::loginAndroidDevice(const std::string& /*player*/,
                                           const ApiRequest& request) {
    const std::string& text = request.body;
    Body b(text, {"titleId", "deviceId", "deviceModel", "os", "createAccount"});
    checkTitle(b.id("titleId", kIdBytes));
    std::string id = b.id("deviceId", kIdBytes);
    std::string model = b.text("deviceModel", kDeviceTextBytes, false);
    std::string os = b.text("os", kDeviceTextBytes, false);
    return finishLogin(login(request.address, IdKind::AndroidDevice, id,
                             b.flag("createAccount", false), model, os));
}

// The body's playerId is the id looked up under IdKind::GameCenter, not the back-end's own player
// id, which comes back under the same name in the answer.
ApiResponse BackendApi::loginGameCenter(const std::string& /*player*/, const ApiRequest& request) {
    const std::string& text = request.body;
    Body b(text, {"titleId", "playerId", "createAccount"});
    checkTitle(b.id("titleId", kIdBytes));
    std::string id = b.id("playerId", kIdBytes);
    return finishLogin(
        login(request.address, IdKind::GameCenter, id, b.flag("createAccount", false)));
}

ApiResponse BackendApi::updateDisplayName(const std::string& player, const ApiRequest& request) {
    const std::string& text = request.body;
    Body b(text, {"displayName"});
    const engine::Value* v = b.member("displayName");
    // fail() does not return, so v is known to be a string from here on.
    if (!v || !v->isString()) b.fail("'displayName' must be a string");
    std::string why;
    // The member is read raw instead of through Body::id so that cleanDisplayName decides alone,
    // and its reason reaches the client under the display name's own error code. The cleaned name
    // is both stored and answered, so the client sees the form that was kept.
    auto name = cleanDisplayName(v->asString(), settings_.maxDisplayNameCodePoints, why);
    if (!name) throw ApiError(400, wire::kInvalidDisplayName, why);
    store_.setDisplayName(player, *name);
    engine::Value out = engine::Value::object();
    out.set("displayName", *name);
    return json(out);
}

ApiResponse BackendApi::getUserData(const std::string& player, const ApiRequest& request) {
    const std::string& text = request.body;
    Body b(text, {"playerId"});
    // Naming a player is optional: absent or empty means the session's own player.
    std::string asked = b.text("playerId", kIdBytes, false);
    // Players read only their own data; whether another id exists is not told.
    if (!asked.empty() && asked != player)
        throw ApiError(403, wire::kNotAuthorized,
                       "a player's data can be read by that player only");
    // Each value is wrapped in an object of its own, as in {"data": {"level": {"value": "7"}}}. A
    // player without any data gets an empty object, not an error.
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

// All entries are checked and collected before the store is called once, so one bad entry refuses
// the whole update and nothing of it is written.
ApiResponse BackendApi::updateUserData(const std::string& player, const ApiRequest& request) {
    const std::string& text = request.body;
    Body b(text, {"data"});
    const engine::Value* data = b.member("data");
    if (!data || !data->isObject()) b.fail("'data' must be an object of key -> text");
    if (data->size() == 0 || data->size() > settings_.maxUserDataEntriesPerUpdate)
        b.fail("'data' must hold 1 to " + std::to_string(settings_.maxUserDataEntriesPerUpdate) +
               " entries");
    Entries entries;
    for (const auto& [key, value] : data->asObject()) {
        // The key is checked before its value because the messages below quote it: by then it is
        // known to be short, valid UTF-8 without control characters.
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
    // The limit on a player's total keys is left to the store, since only it knows which of these
    // keys exist already and which would be new.
    if (!store_.updateUserData(player, entries, settings_.maxUserDataKeys, now()))
        throw ApiError(
            400, wire::kDataLimitExceeded,
            "a player holds at most " + std::to_string(settings_.maxUserDataKeys) + " keys");
    engine::Value out = engine::Value::object();
    // The number of entries in this update, not how many keys the player now holds.
    out.set("keys", static_cast<int64_t>(entries.size()));
    return json(out);
}

// Like the user data, the whole list is validated first and handed to the store in one call.
ApiResponse BackendApi::updateStatistics(const std::string& player, const ApiRequest& request) {
    const std::string& text = request.body;
    Body b(text, {"statistics"});
    const engine::Value* list = b.member("statistics");
    if (!list || !list->isArray() || list->size() == 0 || list->size() > kMaxStatisticsPerUpdate)
        b.fail("'statistics' must be a list of 1 to " + std::to_string(kMaxStatisticsPerUpdate) +
               " statistics");
    std::vector<StatisticValue> values;
    std::set<std::string> names;
    for (size_t i = 0; i < list->size(); ++i) {
        // The second argument names the element in error messages, so a mistake in the third one
        // is reported against "statistics[2]".
        Body s(list->asArray()[i], "statistics[" + std::to_string(i) + "]",
               {"name", "value", "version"});
        StatisticValue v;
        v.name = s.id("name", kStatisticNameBytes);
        auto bounds = settings_.statisticBounds.find(v.name);
        // By default TotalScore must lie within 0 to 100'000'000, and a name without bounds gets
        // the full 32-bit range. Bounds are held as int32_t either way, so the cast below loses
        // nothing.
        auto [low, high] = bounds != settings_.statisticBounds.end()
                               ? bounds->second
                               : std::pair<int32_t, int32_t>{INT32_MIN, INT32_MAX};
        v.value = static_cast<int32_t>(s.integer("value", low, high));
        if (auto version = s.optionalInteger("version", 0, INT32_MAX))
            v.version = static_cast<int32_t>(*version);
        // insert() reports false for a name already in the set. The set keeps its own copy, so v
        // can be moved into the list afterwards.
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

// Pages in two ways: by `start`, a row number up to kMaxLeaderboardStart, or by `after`, the
// cursor of an earlier answer, which may lie deeper.
ApiResponse BackendApi::getLeaderboard(const std::string& /*player*/, const ApiRequest& request) {
    const std::string& text = request.body;
    Body b(text, {"statistic", "start", "after", "maxRows", "profile"});
    std::string statistic = b.id("statistic", kStatisticNameBytes);
    auto start =
        static_cast<int32_t>(b.optionalInteger("start", 0, kMaxLeaderboardStart).value_or(0));
    std::optional<std::pair<int32_t, BoardCursor>> after;
    // A null `after` counts as absent, so a client may pass on an empty cursor for the first page.
    // With a real cursor, `start` is refused even when it is 0.
    if (const engine::Value* a = b.member("after"); a && !a->isNull()) {
        if (b.member("start")) b.fail("give 'start' or 'after', not both");
        after = a->isString() ? readBoardCursor(a->asString()) : std::nullopt;
        if (!after) b.fail("'after' must be the 'next' of an earlier page");
        // Used only to number the rows: the store finds the page by the cursor's value and
        // entryOrder, and the position is taken from the cursor as given.
        start = after->first;
    }
    auto maxRows = static_cast<int32_t>(b.integer("maxRows", 1, settings_.maxLeaderboardRows));
    bool withName = false, withOrigination = false;
    if (const engine::Value* p = b.member("profile")) {
        Body profile(*p, "profile", {"displayName", "origination"});
        withName = profile.flag("displayName", false);
        withOrigination = profile.flag("origination", false);
    }
    engine::Value rows = engine::Value::array();
    // Counts on as rows are added, so after the loop it is the position of the row following the
    // page: starting at 100 with 50 rows, they are numbered 100 to 149 and the cursor carries 150.
    // A page that is exactly full gets a cursor even if it was the last; the page after it is then
    // empty and carries none.
    int32_t position = start;
    std::vector<BoardRow> page = after ? store_.leaderboardAfter(statistic, after->second, maxRows)
                                       : store_.leaderboard(statistic, start, maxRows);
    for (const BoardRow& row : page) {
        engine::Value r = engine::Value::object();
        r.set("position", position++);
        r.set("playerId", row.playerId);
        r.set("value", row.value);
        // A player without a name gets an explicit null, while the field is left out altogether
        // when the profile didn't ask for names.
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
    // A full page may have more after it: where to go on from.
    if (!page.empty() && page.size() == static_cast<size_t>(maxRows) &&
        position < kMaxBoardPosition)
        out.set("next", boardCursorText(position, {page.back().value, page.back().entryOrder}));
    return json(out);
}

}  // namespace services::backend
