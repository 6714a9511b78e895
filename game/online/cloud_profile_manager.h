#pragma once
// The player's account at the game back-end, and the saving of the record: the stored form
// goes to the named preference "GameData" and to the account's user data "GameData", and a
// stored copy (the local one at start, the cloud one after a login) is merged back.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/type_builder.h"
#include "game/online/record_merge.h"
#include "game/state/game_data.h"

namespace services::backend {
class BackendClient;
struct LoginResult;
struct LeaderboardRow;
struct Error;
}  // namespace services::backend

namespace game {

class CloudProfileManager : public engine::Component {
  public:
    static inline engine::Ref<CloudProfileManager> Instance;

    // Settings of the build.
    std::string UserName;      // account name and password: no login flow uses them
    std::string UserPassword;  // (placeholders come with the scene, never with the code)
    std::string TitleID;
    // The custom-id flow's identifier: this prefix and the installation's own id, so that
    // two installations on one shared server never share an account.
    std::string CustomId;
    bool PC = true;
    bool Andriod = false;
    bool iOS = false;

    bool IsLogin = false;
    std::string DeviceId, DeviceName, OS;
    std::optional<std::string> _cloudUserIdentifier;
    engine::AssetRef<GameData> Gdata;

    void awake() override;
    void start() override;

    // Saving and merging.
    void SendGameData();
    void SaveUserCustomDatatoServer(const std::string& key, const std::string& value);
    void GetSavedSettings();
    void UpdateDataLocally(const std::string& json, const std::string& key);

    // The account.
    void UpdatePlayerDisplayName();
    void SetPlayerDisplayName();
    void GetUserCustomData(const std::string& key);
    void UpdatePlayerStat(const std::string& nameOfStat, int32_t value);
    void GetLeaderboard(const std::string& stat);
    void GetDeviceID_Name();
    // The custom id this installation logs in with.
    std::string customIdOfThisInstallation();

    static void describe(engine::TypeBuilder<CloudProfileManager>& t);

  private:
    services::backend::BackendClient* client();
    void CustomIdLoginResultCallBack(const services::backend::LoginResult& result);
    void CustomIdLoginErrorCallBack(const services::backend::Error& error);
    void DeviceLoginResultCallBack(const services::backend::LoginResult& result);
    void DeviceLoginErrorCallBack(const services::backend::Error& error);
    void showMergeOnMainMenu(const MergeEffects& effects);
    // Reads a stored copy member by member and merges what fits; a copy that doesn't fit
    // whole is kept aside with one log line before any save writes over it.
    void updateFrom(const std::string& json, const std::string& key, const std::string& source);
    std::string keepAside(const std::string& text, const std::string& source);
    std::string installationId();
    void showLeaderboard(const std::string& stat,
                         const std::optional<std::vector<services::backend::LeaderboardRow>>& rows);

    std::string displayNameRequest_;  // the display-name request, filled before sending
    std::string installationId_;      // read or made once, by installationId()
    bool duplicate_ = false;          // a second manager, going at the end of the frame
};

}  // namespace game
