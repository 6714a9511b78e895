// The cloud profile's login flows against a real back-end server on loopback: new and
// existing accounts by custom id and by device, failures, two installations on one server,
// the display name, and the leaderboard handed to the view.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "game/online/cloud_profile_manager.h"
#include "game/online/leaderboard_manager.h"
#include "game/state/stored_form.h"
#include "services/backend/backend_host.h"
#include "services/backend/backend_service.h"
#include "tests/online/online_world.h"
#include "tests/support/test_world.h"

namespace backend = services::backend;
using game::CloudProfileManager;
using game::LeaderboardManager;
using onlinetest::OnlineWorld;

namespace {

class Profile : public ::testing::Test {
  protected:
    Profile() : host(":memory:", settings(), {}) {
        std::string error;
        EXPECT_TRUE(host.server.start(error)) << error;
    }
    static backend::ApiSettings settings() {
        backend::ApiSettings s;
        s.titleId = "CAFE";
        return s;
    }

    // An installation with its own data folder (so its own installation id) playing the
    // fixture menu; the manager logs in as it starts.
    std::unique_ptr<OnlineWorld> launch(const testing_support::TempDir& data, bool pc, bool android,
                                        const std::string& title = "CAFE") {
        OnlineWorld::Options o;
        o.dataDir = data.path();
        o.backendUrl = host.server.baseUrl();
        auto w = std::make_unique<OnlineWorld>(o);
        w->loadMenu();
        auto* cpm =
            w->world->createObject("CloudProfileManager")->addComponent<CloudProfileManager>();
        cpm->TitleID = title;
        cpm->CustomId = "pc";
        cpm->PC = pc;
        cpm->Andriod = android;
        std::string err;
        cpm->Gdata = w->world->assets().load<game::GameData>("data/GameData.json", &err);
        EXPECT_TRUE(cpm->Gdata) << err;
        w->frames(4);  // start and login; the login's saves, score and leaderboard
        return w;
    }
    static CloudProfileManager& cpm() { return *CloudProfileManager::Instance; }
    static bool boardButtonOn(OnlineWorld& w) {
        return w.at("Canvas/LeaderBoardBtn")->getComponent<engine::Button>()->interactable;
    }
    // An account that exists before the game first logs in, holding a cloud copy.
    std::string existingAccount(backend::IdKind kind, const std::string& id,
                                const std::string& cloudCopy) {
        auto out = store.login(kind, id, true, 1);
        store.updateUserData(out->playerId, {{"GameData", cloudCopy}}, 50, 1);
        return out->playerId;
    }
    // The player id a login that created the account remembered.
    static std::string newPlayer() { return cpm()._cloudUserIdentifier.value_or(""); }

    backend::BackendHost host;
    backend::Store& store = host.store;
    testing_support::TempDir data;
};

}  // namespace

TEST_F(Profile, ANewCustomIdAccountGetsTheRecordTheScoreAndTheLeaderboard) {
    auto w = launch(data, true, false);
    EXPECT_TRUE(cpm().IsLogin);
    EXPECT_TRUE(w->logged("User Created First Time"));
    EXPECT_TRUE(w->logged("HELOOOOOOOOOOOOOOO"));
    EXPECT_TRUE(w->logged("Stats Updated Succesfully"));
    EXPECT_TRUE(w->logged("HELOOOOOOO WORLD"));
    EXPECT_TRUE(w->logged("Leader Board Ready to Show Event Calling"));
    std::string player = newPlayer();
    ASSERT_FALSE(player.empty());
    // The first cloud copy is the record's stored form.
    EXPECT_EQ(store.userData(player),
              (backend::Entries{{"GameData", game::toStoredForm(w->record())}}));
    // The player's own score came back on the board, and the button woke up.
    ASSERT_EQ(LeaderboardManager::Instance->_tabs.size(), 1u);
    EXPECT_TRUE(boardButtonOn(*w));
    // The name, once chosen, becomes the display name at the back-end.
    w->record().PlayerName = "Mika";
    cpm().UpdatePlayerDisplayName();
    w->frames(1);
    EXPECT_TRUE(w->logged("DisPlay Name Updated Sucessfully{\"displayName\":\"Mika\"}"));
    EXPECT_EQ(store.displayName(player), "Mika");
    // The board fetched at login had no name for the player: it is fetched again once the
    // name is in, so the page opened next shows it.
    w->frames(2);
    ASSERT_EQ(LeaderboardManager::Instance->_tabs.size(), 1u);
    engine::GameObject* row = LeaderboardManager::Instance->_tabs[0].get();
    ASSERT_TRUE(row && row->child(3));
    EXPECT_EQ(row->child(3)->getComponent<engine::Text>()->text, "Mika");
}

TEST_F(Profile, AnExistingCustomIdAccountMergesItsCloudCopy) {
    data.write("device-id", "install-1");
    std::string player = existingAccount(
        backend::IdKind::CustomId, "pc-install-1",
        R"({"Cash":777777,"TotalScores":40,"PlayerName":"Old","SetPlayerName":true})");
    store.updateStatistics(player, {{"TotalScore", 5, 0}});
    auto w = launch(data, true, false);
    EXPECT_TRUE(w->logged("User was Already Created"));
    EXPECT_TRUE(w->logged("Updating Data From Server"));
    EXPECT_EQ(w->record().Cash, 777777);
    EXPECT_EQ(w->record().PlayerName, "Old");
    // The score posted at login is the one the record held before the merge arrived.
    auto board = store.leaderboard("TotalScore", 0, 10);
    ASSERT_EQ(board.size(), 1u);
    EXPECT_EQ(board[0].value, 0);
    EXPECT_FALSE(cpm()._cloudUserIdentifier.has_value());
}

TEST_F(Profile, ANewDeviceAccountSendsTheRecordButPostsNoScore) {
    auto w = launch(data, false, true);
    EXPECT_TRUE(w->logged("User Created First Time"));
    EXPECT_TRUE(w->logged("Poping Out Naming Pannel"));
    EXPECT_FALSE(w->logged("Stats Updated Succesfully"));
    EXPECT_TRUE(w->logged("HELOOOOOOO WORLD"));
    std::string player = newPlayer();
    EXPECT_EQ(store.userData(player).size(), 1u);
    EXPECT_TRUE(store.leaderboard("TotalScore", 0, 10).empty());
    EXPECT_TRUE(cpm().IsLogin);
    EXPECT_FALSE(cpm().DeviceId.empty());
}

TEST_F(Profile, AnExistingDeviceAccountMergesAndPostsTheScore) {
    data.write("device-id", "device-7");
    existingAccount(backend::IdKind::AndroidDevice, "device-7", R"({"LevelCompleted":6})");
    auto w = launch(data, false, true);
    EXPECT_TRUE(w->logged("User was Already Created"));
    EXPECT_TRUE(w->logged("Poping Out Naming Pannel"));
    EXPECT_TRUE(w->logged("Stats Updated Succesfully"));
    EXPECT_EQ(w->record().LevelCompleted, 6);
    EXPECT_EQ(store.leaderboard("TotalScore", 0, 10).size(), 1u);
}

TEST_F(Profile, AFailedLoginSaysWhyAndLeavesTheGameOffline) {
    auto w = launch(data, true, true, "NOT-OURS");
    EXPECT_TRUE(w->logged("Custom Login ErrorInvalidTitleId"));
    EXPECT_TRUE(w->logged("Andriod Login Failed"));
    EXPECT_TRUE(w->logged("Error is this server does not serve that title"));
    EXPECT_FALSE(cpm().IsLogin);
    EXPECT_FALSE(boardButtonOn(*w));
    // Saving still writes the local copy; the upload is refused.
    cpm().SendGameData();
    EXPECT_TRUE(
        w->logged(",.,.,..,.,.,., Exception././././//Must be logged in to call this method"));
}

TEST_F(Profile, TwoInstallationsOnOneServerNeverShareAnAccount) {
    testing_support::TempDir other;
    std::string first, second;
    {
        auto w = launch(data, true, false);
        w->record().Cash = 123456;
        cpm().SendGameData();
        w->frames(1);
        first = newPlayer();
    }
    {
        auto w = launch(other, true, false);
        EXPECT_TRUE(w->logged("User Created First Time"));
        second = newPlayer();
        EXPECT_NE(w->record().Cash, 123456);
    }
    EXPECT_FALSE(first.empty());
    EXPECT_NE(first, second);
    // The first installation, started again, finds its own account.
    auto w = launch(data, true, false);
    EXPECT_TRUE(w->logged("User was Already Created"));
    EXPECT_EQ(w->record().Cash, 123456);
}

TEST_F(Profile, AHundredRowsArriveAsAHundredPlayersInTheirOrder) {
    for (int i = 0; i < 120; ++i) {
        auto p = store.login(backend::IdKind::GameCenter, "G:" + std::to_string(i), true, 1);
        store.setDisplayName(p->playerId, "P" + std::to_string(i));
        store.updateStatistics(p->playerId, {{"TotalScore", 1000 + i, 0}});
    }
    auto w = launch(data, true, false);
    ASSERT_TRUE(LeaderboardManager::Instance);
    EXPECT_EQ(LeaderboardManager::Instance->_tabs.size(), 100u);
    // Asked again, the page is rebuilt with the same hundred, highest first.
    cpm().GetLeaderboard("TotalScore");
    w->frames(1);
    auto& tabs = LeaderboardManager::Instance->_tabs;
    ASSERT_EQ(tabs.size(), 100u);
    auto text = [&](size_t row, size_t child) {
        return tabs[row]->child(child)->getComponentInChildren<engine::Text>(true)->text;
    };
    EXPECT_EQ(text(0, 2), "1");
    EXPECT_EQ(text(0, 3), "P119");
    EXPECT_EQ(text(0, 4), "1119");
    EXPECT_EQ(text(99, 2), "100");
    EXPECT_EQ(text(99, 3), "P20");
}

TEST_F(Profile, ADamagedInstallationIdIsReplacedAndKeptAside) {
    // Each would make the back-end refuse every login for good.
    for (std::string damaged :
         {std::string("id with a line end\n"), std::string("\xff\xfe"), std::string(300, 'a')}) {
        testing_support::TempDir folder;
        folder.write("device-id", damaged);
        auto w = launch(folder, true, false);
        EXPECT_TRUE(w->logged("User Created First Time"));
        EXPECT_TRUE(cpm().IsLogin);
        EXPECT_EQ(engine::readFile(folder.path() + "/device-id.damaged"), damaged);
        auto made = engine::readFile(folder.path() + "/device-id");
        ASSERT_TRUE(made);
        EXPECT_EQ(made->size(), 32u);
        int said = 0;
        for (const auto& line : w->world->log().linesSince(0))
            said += line.text.find("installation id") != std::string::npos;
        EXPECT_EQ(said, 1);
    }
}
