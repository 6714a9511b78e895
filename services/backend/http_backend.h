#pragma once
// The game's back-end client over HTTP (backend_wire.h). Requests go out one at a time, in
// the order they were made, on a worker thread; every answer is delivered by poll() on the
// main thread. The session token lives in this object's memory only: it is never written
// anywhere and never logged. When the server no longer knows the session (it restarted, or
// the session expired) a call logs in again with the same identity and is sent once more.
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "services/backend/backend_client.h"

namespace services::backend {

struct HttpBackendOptions {
    std::string baseUrl;    // "http://127.0.0.1:8080", optionally with a path prefix
    bool lockstep = false;  // answers arrive in the frame after their request (scripted runs)
    std::chrono::milliseconds connectTimeout{5000};
    std::chrono::milliseconds readTimeout{10000};
    // For a whole call, a renewed session and its one resend included.
    std::chrono::milliseconds deadline{10000};
    // A longer answer is a failure, refused as it arrives: a player's data is at most
    // 50 keys of 64 KiB at the server.
    size_t maxAnswerBytes = 8 * 1024 * 1024;
    // Notes for the game's log (a renewed session), called on the main thread from poll().
    std::function<void(const std::string&)> log;
};

class HttpBackend : public BackendClient {
  public:
    // A base address that can't be used makes every call fail (on the next poll) with a
    // ServiceUnavailable error that says why.
    explicit HttpBackend(HttpBackendOptions options);
    ~HttpBackend() override;

    bool isLoggedIn() const override { return loggedIn_; }
    void loginWithCustomId(const CustomIdLogin& request, Ok<LoginResult> ok, Fail fail) override;
    void loginWithAndroidDevice(const AndroidDeviceLogin& request, Ok<LoginResult> ok,
                                Fail fail) override;
    void loginWithGameCenter(const GameCenterLogin& request, Ok<LoginResult> ok,
                             Fail fail) override;
    void updateDisplayName(const std::string& name, Ok<std::string> ok, Fail fail) override;
    void getUserData(const std::optional<std::string>& playerId, Ok<UserData> ok,
                     Fail fail) override;
    void updateUserData(const std::map<std::string, std::string>& data, Ok<bool> ok,
                        Fail fail) override;
    void updateStatistic(const std::string& name, int32_t value, int32_t version, Ok<bool> ok,
                         Fail fail) override;
    void getLeaderboard(const std::string& statistic, int32_t start, int32_t maxRows,
                        Ok<std::optional<std::vector<LeaderboardRow>>> ok, Fail fail) override;
    void poll() override;

    // Requests made and not yet answered.
    size_t outstanding() const;

  private:
    struct Impl;
    void requireLogin() const;
    std::unique_ptr<Impl> impl_;
    bool loggedIn_ = false;
};

}  // namespace services::backend
