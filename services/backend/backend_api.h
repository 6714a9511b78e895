#pragma once
// What the back-end answers, apart from HTTP itself: routing, session checks, request
// validation and the store's work. The HTTP server (backend_server.h) only hands requests
// in and answers out, so this is also what the tests drive directly.
#include <cstdint>
#include <functional>
#include <string>

#include "services/backend/backend_store.h"
#include "services/backend/session_table.h"

namespace services::backend {

struct ApiSettings {
    std::string titleId;  // the one game title this server serves; logins must name it
    int64_t sessionLifetimeSeconds = 24 * 3600;
    size_t maxSessions = 200000;
    size_t maxUserDataKeys = 50;  // per player
    size_t maxUserDataValueBytes = 64 * 1024;
    size_t maxUserDataEntriesPerUpdate = 10;
    size_t maxDisplayNameCodePoints = 32;
    int32_t maxLeaderboardRows = 100;
    // Seconds since the epoch; the system clock when empty (tests set their own).
    std::function<int64_t()> now;
    // The time endpoint's text; the server's local date and time when empty.
    std::function<std::string()> timeText;
};

struct ApiRequest {
    std::string method;  // "GET", "POST", ...
    std::string path;
    std::string token;  // the bearer token, empty when none was sent
    std::string body;
};

struct ApiResponse {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
};

// The time endpoint's answer for a moment: "YYYY-MM-DD/HH:MM:SS" in the local zone.
std::string localTimeText(int64_t secondsSinceEpoch);
// {"error": {"code": ..., "message": ...}}
std::string errorBody(const std::string& code, const std::string& message);

class BackendApi {
  public:
    BackendApi(BackendStore& store, ApiSettings settings);
    // Never throws: every failure becomes an error answer.
    ApiResponse handle(const ApiRequest& request);
    // Called with a line for each failure of the server itself (never a token or a body).
    std::function<void(const std::string&)> onInternalError;

  private:
    int64_t now() const;
    std::string authenticate(const std::string& token);
    // The calls: each takes the session's player (empty for the logins) and the body.
    ApiResponse loginCustomId(const std::string& player, const std::string& body);
    ApiResponse loginAndroidDevice(const std::string& player, const std::string& body);
    ApiResponse loginGameCenter(const std::string& player, const std::string& body);
    ApiResponse updateDisplayName(const std::string& player, const std::string& body);
    ApiResponse getUserData(const std::string& player, const std::string& body);
    ApiResponse updateUserData(const std::string& player, const std::string& body);
    ApiResponse updateStatistics(const std::string& player, const std::string& body);
    ApiResponse getLeaderboard(const std::string& player, const std::string& body);
    ApiResponse finishLogin(const std::optional<LoginOutcome>& outcome);
    void checkTitle(const std::string& titleId) const;

    BackendStore& store_;
    ApiSettings settings_;
    SessionTable sessions_;
};

}  // namespace services::backend
