#pragma once
// The back-end inside the game: the real server on a loopback port, with its database in
// the game's data folder, and the HTTP client talking to it. A fresh install thus plays
// with every online feature and no outside service.
#include <memory>
#include <string>

#include "services/backend/backend_client.h"

namespace services::backend {

class BackendStore;
class BackendApi;
class BackendServer;
class HttpBackend;

struct EmbeddedOptions {
    std::string databaseFile;  // ":memory:" for a back-end that forgets at exit
    std::string titleId;
    bool lockstep = false;
};

class EmbeddedBackend : public BackendClient {
  public:
    // Nothing, with `error` set, when the database can't be opened or no port is free.
    static std::unique_ptr<EmbeddedBackend> start(const EmbeddedOptions& options,
                                                  std::string& error);
    ~EmbeddedBackend() override;

    std::string baseUrl() const;

    bool isLoggedIn() const override;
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

  private:
    EmbeddedBackend();
    // In this order, so the client stops before the server, and the server before its store.
    std::unique_ptr<BackendStore> store_;
    std::unique_ptr<BackendApi> api_;
    std::unique_ptr<BackendServer> server_;
    std::unique_ptr<HttpBackend> client_;
};

}  // namespace services::backend
