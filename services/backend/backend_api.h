#pragma once
// What the back-end answers, apart from HTTP itself: routing, session checks, request
// validation and the store's work. The HTTP server (backend_server.h) only hands requests
// in and answers out, so this is also what the tests drive directly.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/value.h"
#include "services/backend/api_counters.h"
#include "services/backend/rate_limiter.h"
#include "services/backend/store.h"
#include "services/backend/token_keys.h"
#include "services/backend/token_signer.h"

namespace services::backend {

struct ApiSettings {
    std::string titleId;  // the one game title this server serves; logins must name it
    // A login's session, and with it its refresh token, lasts this long; each access token
    // at most the shorter time (it is checked without the database, so a revoked session's
    // access tokens end only by expiring).
    int64_t sessionLifetimeSeconds = 24 * 3600;
    int64_t accessTokenSeconds = 15 * 60;
    // A player keeps at most this many sessions: logging in again and again ends the
    // player's oldest instead of filling the database.
    size_t sessionsPerPlayer = 8;
    // The keys that sign access tokens, shared by every instance; none: a random key made
    // for this instance alone.
    std::optional<TokenKeyRing> tokenKeys;
    size_t maxUserDataKeys = 50;  // per player
    size_t maxUserDataValueBytes = 64 * 1024;
    size_t maxUserDataEntriesPerUpdate = 10;
    size_t maxDisplayNameCodePoints = 32;
    int32_t maxLeaderboardRows = 100;
    // Per client address. Logins are cheap for an attacker and each one holds a session;
    // a real player logs in a few times a session, a café behind one address a few dozen.
    RateLimit loginsPerAddress{30, 30};
    RateLimit accountsPerAddress{20, 1};  // new accounts: 20 at once, then one a minute
    // The values each statistic may take; one not named here takes any 32-bit value.
    std::map<std::string, std::pair<int32_t, int32_t>> statisticBounds = {
        {"TotalScore", {0, 100'000'000}}};
    // The time endpoint's zone, as minutes east of UTC.
    int timeZoneOffsetMinutes = 0;
    // Seconds since the epoch; the system clock when empty (tests set their own, which
    // then also times the rate limits).
    std::function<int64_t()> now;
    // The time endpoint's text; the date and time in the configured zone when empty.
    std::function<std::string()> timeText;
};

struct ApiRequest {
    std::string method;  // "GET", "POST", ...
    std::string path;
    std::string token;  // the bearer token, empty when none was sent
    std::string body;
    std::string address;  // the client's, for the per-address limits
};

struct ApiResponse {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    std::vector<std::pair<std::string, std::string>> headers;  // more HTTP headers
};

// The time endpoint's answer for a moment: "YYYY-MM-DD/HH:MM:SS" in the zone that many
// minutes east of UTC.
std::string zonedTimeText(int64_t secondsSinceEpoch, int offsetMinutes = 0);
// {"error": {"code": ..., "message": ...}}
std::string errorBody(const std::string& code, const std::string& message);

class BackendApi {
  public:
    BackendApi(Store& store, ApiSettings settings);
    // Never throws: every failure becomes an error answer.
    ApiResponse handle(const ApiRequest& request);
    // Called with a line for each failure of the server itself (never a token or a body).
    std::function<void(const std::string&)> onInternalError;
    ApiCounters counters;

  private:
    int64_t now() const;
    int64_t nowMs() const;
    // The account for a login, within the address's login and account-creation limits.
    std::optional<LoginOutcome> login(const std::string& address, IdKind kind,
                                      const std::string& id, bool create,
                                      const std::string& model = {}, const std::string& os = {});
    AccessClaims authenticate(const std::string& token);
    // A new session for the player: its record stored, its tokens in the answer's fields.
    void openSession(const std::string& playerId, engine::Value& answer);
    // The session whose refresh token this is, checked against its record: refused when
    // malformed, unknown, revoked or expired. A token that was valid once but has been
    // replaced since ends its session (whoever holds the newer one must log in again).
    SessionRecord checkRefresh(const std::string& refreshToken);
    // The calls: each takes the session's player (empty for the logins) and the request.
    ApiResponse loginCustomId(const std::string& player, const ApiRequest& request);
    ApiResponse loginAndroidDevice(const std::string& player, const ApiRequest& request);
    ApiResponse loginGameCenter(const std::string& player, const ApiRequest& request);
    ApiResponse updateDisplayName(const std::string& player, const ApiRequest& request);
    ApiResponse getUserData(const std::string& player, const ApiRequest& request);
    ApiResponse updateUserData(const std::string& player, const ApiRequest& request);
    ApiResponse updateStatistics(const std::string& player, const ApiRequest& request);
    ApiResponse getLeaderboard(const std::string& player, const ApiRequest& request);
    ApiResponse refreshSession(const std::string& player, const ApiRequest& request);
    ApiResponse logout(const std::string& player, const ApiRequest& request);
    ApiResponse finishLogin(const std::optional<LoginOutcome>& outcome);
    void checkTitle(const std::string& titleId) const;

    Store& store_;
    ApiSettings settings_;
    TokenSigner signer_;
    RateLimiter logins_;
    RateLimiter accounts_;
};

}  // namespace services::backend
