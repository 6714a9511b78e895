#pragma once
// The back-end's null twin: there is no server, so every login fails (its answer comes on
// the next poll, like a real one) and every other call is refused at once.
#include <vector>

#include "services/backend/backend_client.h"

namespace services::backend {

class OfflineBackend : public BackendClient {
  public:
    bool isLoggedIn() const override { return false; }
    void loginWithCustomId(const CustomIdLogin&, Ok<LoginResult>, Fail fail) override;
    void loginWithAndroidDevice(const AndroidDeviceLogin&, Ok<LoginResult>, Fail fail) override;
    void loginWithGameCenter(const GameCenterLogin&, Ok<LoginResult>, Fail fail) override;
    void updateDisplayName(const std::string&, Ok<std::string>, Fail) override {
        throw NotLoggedIn();
    }
    void getUserData(const std::optional<std::string>&, Ok<UserData>, Fail) override {
        throw NotLoggedIn();
    }
    void updateUserData(const std::map<std::string, std::string>&, Ok<bool>, Fail) override {
        throw NotLoggedIn();
    }
    void updateStatistic(const std::string&, int32_t, int32_t, Ok<bool>, Fail) override {
        throw NotLoggedIn();
    }
    void getLeaderboard(const std::string&, int32_t, int32_t,
                        Ok<std::optional<std::vector<LeaderboardRow>>>, Fail) override {
        throw NotLoggedIn();
    }
    void poll() override;

  private:
    std::vector<Fail> pendingFailures_;
};

}  // namespace services::backend
