#include <gtest/gtest.h>

#include "engine/setup.h"
#include "game/game_setup.h"
#include "game/online/cloud_profile_manager.h"
#include "game/state/stored_form.h"
#include "services/backend/backend_service.h"
#include "services/backend/offline_backend.h"
#include "tests/support/test_world.h"

using game::CloudProfileManager;
using game::GameData;

namespace {

class RecordStorage : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::registerEngineTypes(registry);
        game::registerGameTypes(registry);
        engine::WorldConfig cfg;
        cfg.assetsRoot = dir.path();
        cfg.dataDir = dir.path() + "/data";
        cfg.echoLog = false;
        world = std::make_unique<engine::World>(registry, cfg);
        world->install<services::backend::BackendService>(
            std::make_unique<services::backend::OfflineBackend>());
        auto made = std::make_unique<GameData>();
        made->name = "GameData";
        record = world->assets().put("data/GameData.json", std::move(made));
        cpm = world->createObject("CloudProfileManager")->addComponent<CloudProfileManager>();
        cpm->PC = false;
        cpm->Gdata = record;
    }
    GameData& memory() { return *record; }
    void mergeText(const std::string& json) { cpm->UpdateDataLocally(json, "GameData"); }
    std::string storedPref() { return world->prefs().getString("GameData"); }

    testing_support::TempDir dir;
    engine::Registry registry;
    std::unique_ptr<engine::World> world;
    engine::AssetRef<GameData> record;
    CloudProfileManager* cpm = nullptr;
};

}  // namespace

TEST_F(RecordStorage, NumbersOnlyRiseAndFlagsMoveOneWay) {
    memory().Cash = 1200;
    memory().LevelCompleted = 4;
    memory().FirstTime = true;
    memory().PlayerName = "Ana";
    mergeText(R"({"Cash": 900, "LevelCompleted": 2, "TotalScores": 50, "SetPlayerName": false,
                  "RemoveAds": false, "FirstTime": true, "PlayerName": null})");
    EXPECT_EQ(memory().Cash, 1200);
    EXPECT_EQ(memory().LevelCompleted, 4);
    EXPECT_EQ(memory().TotalScores, 50);
    EXPECT_EQ(memory().PlayerName, "Ana");
    EXPECT_TRUE(memory().FirstTime);
    mergeText(
        R"({"Cash": 1500, "SetPlayerName": true, "RemoveAds": true, "FirstTime": false, "PlayerName": ""})");
    EXPECT_EQ(memory().Cash, 1500);
    EXPECT_TRUE(memory().SetPlayerName);
    EXPECT_TRUE(memory().RemoveAds);
    EXPECT_FALSE(memory().FirstTime);
    EXPECT_EQ(memory().PlayerName, "");  // an empty stored name is taken too
}

TEST_F(RecordStorage, OnlyALongerListReplacesTheOneInMemory) {
    memory().FloorTexture = {"A", "B"};
    memory().GameObjects = {"PC_1"};
    mergeText(R"({"FloorTexture": ["C", "D"], "GameObjects": ["PC_2", "PC_3"]})");
    EXPECT_EQ(memory().FloorTexture, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(memory().GameObjects, (std::vector<std::string>{"PC_2", "PC_3"}));
    mergeText(R"({"FloorTexture": ["X", "Y", "Z"]})");
    EXPECT_EQ(memory().FloorTexture, (std::vector<std::string>{"X", "Y", "Z"}));
}

TEST_F(RecordStorage, ANullListStopsTheMergeWhereItIs) {
    mergeText(
        R"({"Cash": 70, "FloorTexture": ["F1"], "CeilingTexture": null, "GameObjects": ["PC_1"]})");
    EXPECT_EQ(memory().Cash, 70);
    EXPECT_EQ(memory().FloorTexture, std::vector<std::string>{"F1"});
    EXPECT_TRUE(memory().GameObjects.empty());
}

TEST_F(RecordStorage, AMalformedCopyChangesNothingAndIsReplacedByTheRecord) {
    memory().Cash = 321;
    world->prefs().setString("GameData", "{\"Cash\": 99999, broken");
    GameData before = memory();
    cpm->GetSavedSettings();
    EXPECT_EQ(memory(), before);
    EXPECT_EQ(storedPref(), game::toStoredForm(memory()));
    EXPECT_TRUE(world->log().contains("Updating Data From Server"));
}

TEST_F(RecordStorage, ASaveBeforeLoginWritesTheLocalCopyAndLogsTheRefusal) {
    memory().Cash = 5;
    cpm->SendGameData();
    std::string text = game::toStoredForm(memory());
    EXPECT_EQ(storedPref(), text);
    EXPECT_TRUE(world->log().contains(text));
    EXPECT_TRUE(world->log().contains(
        ",.,.,..,.,.,., Exception././././//Must be logged in to call this method"));
    // And it is on disk for the next run.
    engine::Preferences reread(dir.path() + "/data/prefs.json");
    EXPECT_EQ(reread.getString("GameData"), text);
}

TEST_F(RecordStorage, TheDisplayNameIsSavedLocallyButNotPublishedBeforeLogin) {
    memory().PlayerName = "Robin";
    cpm->UpdatePlayerDisplayName();
    EXPECT_TRUE(world->log().contains("Setting player display name"));
    EXPECT_NE(storedPref().find("\"PlayerName\":\"Robin\""), std::string::npos);
    EXPECT_TRUE(
        world->log().contains("Update Player Name ErrorMust be logged in to call this method"));
}
