#pragma once
// The game back-end as the game sees it: logins, display name, per-player key/value data,
// statistics and leaderboards. Every call answers exactly once, with success or failure, on
// the main thread (from the world's frame). A call made before a login has completed is
// refused at once: it throws NotLoggedIn before anything is sent.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace services::backend {

struct NotLoggedIn : std::runtime_error {
    NotLoggedIn() : std::runtime_error("Must be logged in to call this method") {}
};

struct Error {
    std::string code;     // a name such as "AccountNotFound" or "ServiceUnavailable"
    std::string message;  // for people
    std::string report() const { return code + ": " + message; }
};

enum class LoginOrigination { Unknown, CustomId, Android, GameCenter };
const char* originationName(LoginOrigination o);
// Unknown for any other name.
LoginOrigination originationFromName(const std::string& name);

struct LoginResult {
    bool newlyCreated = false;
    std::string playerId;
};

struct CustomIdLogin {
    std::string customId;
    bool createAccount = true;
    std::string titleId;
};

struct AndroidDeviceLogin {
    std::string deviceId;
    std::string deviceModel;
    std::string os;
    bool createAccount = true;
    std::string titleId;
};

struct GameCenterLogin {
    std::string playerId;
    bool createAccount = true;
    std::string titleId;
};

struct UserDataRecord {
    std::string value;
};
// Key -> record; absent when the account holds none.
using UserData = std::optional<std::map<std::string, UserDataRecord>>;

struct LeaderboardRow {
    std::optional<std::string> displayName;
    std::string playerId;
    int32_t position = 0;
    int32_t statValue = 0;
    LoginOrigination origination = LoginOrigination::Unknown;
};

template <class T>
using Ok = std::function<void(const T&)>;
using Fail = std::function<void(const Error&)>;

class BackendClient {
  public:
    virtual ~BackendClient() = default;
    virtual bool isLoggedIn() const = 0;

    virtual void loginWithCustomId(const CustomIdLogin& request, Ok<LoginResult> ok, Fail fail) = 0;
    virtual void loginWithAndroidDevice(const AndroidDeviceLogin& request, Ok<LoginResult> ok,
                                        Fail fail) = 0;
    virtual void loginWithGameCenter(const GameCenterLogin& request, Ok<LoginResult> ok,
                                     Fail fail) = 0;

    // The calls below throw NotLoggedIn before a login has completed.
    virtual void updateDisplayName(const std::string& name, Ok<std::string> ok, Fail fail) = 0;
    // `playerId` empty: the logged-in player. All keys.
    virtual void getUserData(const std::optional<std::string>& playerId, Ok<UserData> ok,
                             Fail fail) = 0;
    virtual void updateUserData(const std::map<std::string, std::string>& data, Ok<bool> ok,
                                Fail fail) = 0;
    virtual void updateStatistic(const std::string& name, int32_t value, int32_t version,
                                 Ok<bool> ok, Fail fail) = 0;
    virtual void getLeaderboard(const std::string& statistic, int32_t start, int32_t maxRows,
                                Ok<std::optional<std::vector<LeaderboardRow>>> ok, Fail fail) = 0;

    // Delivers answers that have arrived; the world's frame calls it.
    virtual void poll() {}
};

}  // namespace services::backend
