#pragma once
// The back-end's HTTP interface, shared by the server and the client. Every call but the
// time endpoint is a POST of a JSON object; calls after a login carry the session token as
// "Authorization: Bearer <token>". Success answers 200 with a JSON object; failure answers
// 4xx/5xx with {"error": {"code": NAME, "message": TEXT}}.
//
//   POST /v1/login/custom-id      {"titleId", "customId", "createAccount"}
//   POST /v1/login/android-device {"titleId", "deviceId", "deviceModel", "os", "createAccount"}
//   POST /v1/login/game-center    {"titleId", "playerId", "createAccount"}
//        -> {"playerId", "newlyCreated", "sessionToken", "sessionExpiresIn",
//            "refreshToken", "refreshExpiresIn"}
//        "sessionToken" is the access token the calls below carry, good for
//        "sessionExpiresIn" seconds; "refreshToken" renews it for the session's lifetime.
//   POST /v1/session/refresh      {"refreshToken"}
//        -> {"playerId", "sessionToken", "sessionExpiresIn", "refreshToken", "refreshExpiresIn"}
//        A refresh token works once: the answer carries the next one.
//   POST /v1/session/logout       {"refreshToken"?}   (or with the access token) -> {"loggedOut"}
//   POST /v1/player/display-name  {"displayName"}            -> {"displayName"}
//   POST /v1/player/user-data/get {"playerId"?}              -> {"data": {KEY: {"value"}}}
//   POST /v1/player/user-data/update {"data": {KEY: VALUE}}  -> {"keys"}
//   POST /v1/player/statistics/update
//        {"statistics": [{"name", "value", "version"?}]}     -> {"updated"}
//   POST /v1/leaderboard/get {"statistic", "start"? | "after"?, "maxRows",
//        "profile"?: {"displayName"?, "origination"?}}
//        -> {"statistic", "version", "rows": [{"position", "playerId", "value",
//            "displayName"?, "origination"?}], "next"?}
//        "start" counts from the top (up to 10,000); "after" is an earlier page's "next",
//        which a full page carries, and goes on from there at any depth.
//   GET  /BrightmoorTime.php  -> text/plain "YYYY-MM-DD/HH:MM:SS" in the server's zone (UTC)
//
// For whoever runs the servers, not the game:
//   GET  /healthz  -> 200 "ok" while the database answers, 503 otherwise
//   GET  /metrics  -> the server's counters, Prometheus text format (to allowed addresses)
namespace services::backend::wire {

inline constexpr const char* kLoginCustomId = "/v1/login/custom-id";
inline constexpr const char* kLoginAndroidDevice = "/v1/login/android-device";
inline constexpr const char* kLoginGameCenter = "/v1/login/game-center";
inline constexpr const char* kDisplayName = "/v1/player/display-name";
inline constexpr const char* kGetUserData = "/v1/player/user-data/get";
inline constexpr const char* kUpdateUserData = "/v1/player/user-data/update";
inline constexpr const char* kUpdateStatistics = "/v1/player/statistics/update";
inline constexpr const char* kGetLeaderboard = "/v1/leaderboard/get";
inline constexpr const char* kRefreshSession = "/v1/session/refresh";
inline constexpr const char* kLogout = "/v1/session/logout";
inline constexpr const char* kTime = "/BrightmoorTime.php";
inline constexpr const char* kHealth = "/healthz";
inline constexpr const char* kMetrics = "/metrics";

// Error codes.
inline constexpr const char* kInvalidRequest = "InvalidRequest";  // not a JSON object
inline constexpr const char* kInvalidParams = "InvalidParams";    // a member missing or wrong
inline constexpr const char* kInvalidTitleId = "InvalidTitleId";
inline constexpr const char* kAccountNotFound = "AccountNotFound";
inline constexpr const char* kNotAuthenticated = "NotAuthenticated";  // no token
inline constexpr const char* kInvalidSessionToken = "InvalidSessionToken";
inline constexpr const char* kSessionExpired = "SessionExpired";
inline constexpr const char* kNotAuthorized = "NotAuthorized";  // another player's data
inline constexpr const char* kInvalidDisplayName = "InvalidDisplayName";
inline constexpr const char* kDataLimitExceeded = "DataLimitExceeded";
inline constexpr const char* kStatisticVersionMismatch = "StatisticVersionMismatch";
inline constexpr const char* kRequestTooLarge = "RequestTooLarge";
inline constexpr const char* kRequestTimeout = "RequestTimeout";    // did not arrive in time
inline constexpr const char* kServiceBusy = "ServiceBusy";          // too many connections
inline constexpr const char* kTooManyRequests = "TooManyRequests";  // a rate limit
inline constexpr const char* kNotFound = "NotFound";
inline constexpr const char* kMethodNotAllowed = "MethodNotAllowed";
inline constexpr const char* kInternalError = "InternalError";
// Client side only: no answer, or one that can't be read.
inline constexpr const char* kServiceUnavailable = "ServiceUnavailable";
inline constexpr const char* kInvalidResponse = "InvalidResponse";

}  // namespace services::backend::wire
