/*
 * Checks how a player's record in memory is combined with a stored JSON copy, and how it is
 * written back to the preferences. Each test gets a fresh world in a temporary directory, with an
 * offline backend and one manager that shares its record with the test. Tests either hand JSON
 * text straight to the merge, or put it in the preferences and have the manager load it. Results
 * are read from the record, the stored text, the log and files on disk.
 */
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
        // The backend is installed before the manager is created; being offline, it leaves every
        // test in the logged-out state.
        world->install<services::backend::BackendService>(
            std::make_unique<services::backend::OfflineBackend>());
        auto made = std::make_unique<GameData>();
        made->name = "GameData";
        record = world->assets().put("data/GameData.json", std::move(made));
        cpm = world->createObject("CloudProfileManager")->addComponent<CloudProfileManager>();
        cpm->PC = false;
        cpm->Gdata = record;
    }
    // A reference to the same record the manager holds through Gdata, so a test's changes are what
    // the manager merges into and saves.
    GameData& memory() { return *record; }
    void mergeText(const std::string& json) { cpm->UpdateDataLocally(json, "GameData"); }
    std::string storedPref() { return world->prefs().getString("GameData"); }

    // Members are destroyed in reverse order: the world goes first, while the registry it was
    // built on and the directory holding its files still exist.
    testing_support::TempDir dir;
    engine::Registry registry;
    std::unique_ptr<engine::World> world;
    engine::AssetRef<GameData> record;
    CloudProfileManager* cpm = nullptr;
};

}  // namespace

// Numbers keep the larger value: 900 against 1200 leaves 1200, while 1500 replaces it.
// SetPlayerName and RemoveAds can only turn true, FirstTime can only turn false, and a null name
// leaves the current one.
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

// Length alone decides, and the winning list replaces the old one whole, with nothing appended:
// two against two keeps A and B, two against one takes the stored list, three against two takes X,
// Y, Z.
TEST_F(RecordStorage, OnlyALongerListReplacesTheOneInMemory) {
    memory().FloorTexture = {"A", "B"};
    memory().GameObjects = {"PC_1"};
    mergeText(R"({"FloorTexture": ["C", "D"], "GameObjects": ["PC_2", "PC_3"]})");
    EXPECT_EQ(memory().FloorTexture, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(memory().GameObjects, (std::vector<std::string>{"PC_2", "PC_3"}));
    mergeText(R"({"FloorTexture": ["X", "Y", "Z"]})");
    EXPECT_EQ(memory().FloorTexture, (std::vector<std::string>{"X", "Y", "Z"}));
}

TEST_F(RecordStorage, AMemberThatDoesNotFitIsLeftOutAndTheRestIsMerged) {
    // Each copy holds progress worth keeping and one member that does not fit.
    const char* bad[] = {
        R"({"Cash": 4294967296, "LevelCompleted": 6, "GameObjects": ["PC_1"]})",
        R"({"Cash": "lots", "LevelCompleted": 6, "GameObjects": ["PC_1"]})",
        R"({"Cash": 1.5, "LevelCompleted": 6, "GameObjects": ["PC_1"]})",
        R"({"LevelCompleted": 6, "Paintings": [1, 2], "GameObjects": ["PC_1"]})",
        R"({"LevelCompleted": 6, "CeilingTexture": null, "GameObjects": ["PC_1"]})",
        R"({"LevelCompleted": 6, "RemoveAds": 1, "GameObjects": ["PC_1"], "PlayerName": 5})",
    };
    for (const char* text : bad) {
        // Assigning in place keeps the manager's reference valid but also wipes the name, which is
        // why the name is set again.
        memory() = GameData{};
        memory().name = "GameData";
        memory().Cash = 300;
        memory().CeilingTexture = {"C0"};
        // Marks where this round's log begins, so warnings from earlier rounds are not counted.
        size_t logged = world->log().size();
        world->prefs().setString("GameData", text);
        cpm->GetSavedSettings();
        EXPECT_EQ(memory().LevelCompleted, 6) << text;
        EXPECT_EQ(memory().GameObjects, std::vector<std::string>{"PC_1"}) << text;
        EXPECT_EQ(memory().Cash, 300) << text;  // the bad member changed nothing
        EXPECT_EQ(memory().CeilingTexture, std::vector<std::string>{"C0"}) << text;
        EXPECT_FALSE(memory().RemoveAds) << text;
        // One line says so and where the copy was kept before the save wrote over it.
        int warned = 0;
        std::string aside;
        for (const auto& line : world->log().linesSince(logged))
            if (line.text.find("copy of the record has members that don't fit") !=
                std::string::npos) {
                ++warned;
                // The path is cut from the temporary directory's name to the end of the line, so
                // the message has to end with the path.
                aside = line.text.substr(line.text.find(dir.path()));
            }
        EXPECT_EQ(warned, 1) << text;
        EXPECT_EQ(engine::readFile(aside), std::string(text)) << aside;
        EXPECT_EQ(storedPref(), game::toStoredForm(memory()));
    }
}

// Cash 99999 stands before the break and is higher than 321, yet it is not taken: text that fails
// to parse is rejected whole, unlike a copy with one unsuitable member.
TEST_F(RecordStorage, AMalformedCopyChangesNothingIsKeptAsideAndReplacedByTheRecord) {
    memory().Cash = 321;
    world->prefs().setString("GameData", "{\"Cash\": 99999, broken");
    GameData before = memory();
    cpm->GetSavedSettings();
    EXPECT_EQ(memory(), before);
    EXPECT_EQ(storedPref(), game::toStoredForm(memory()));
    EXPECT_TRUE(world->log().contains("Updating Data From Server"));
    EXPECT_EQ(engine::readFile(dir.path() + "/data/GameData.local.unreadable.1"),
              std::string("{\"Cash\": 99999, broken"));
}

TEST_F(RecordStorage, NoSavedCopyIsSaidInTheLog) {
    cpm->GetSavedSettings();
    EXPECT_TRUE(
        world->log().contains("No record saved on this device: starting with the starting record"));
}

TEST_F(RecordStorage, ASaveBeforeLoginWritesTheLocalCopyAndLogsTheRefusal) {
    memory().Cash = 5;
    cpm->SendGameData();
    std::string text = game::toStoredForm(memory());
    EXPECT_EQ(storedPref(), text);
    EXPECT_TRUE(world->log().contains(text));
    EXPECT_TRUE(world->log().contains(
        ",.,.,..,.,.,., Exception././././//Must be logged in to call this method"));
    // And it is on disk for the next run, once the background write is done (as on quit).
    world->prefs().flush();
    // A second Preferences object reads the file itself, so the flush must come first; otherwise
    // the background write might not have finished.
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

TEST_F(RecordStorage, TheStartUpSceneLoadedAgainBringsNoSecondManager) {
    // Gdata names the path under which SetUp registered the record, so the scene's manager uses
    // that same record.
    dir.write("scenes/Start.json",
              R"({"objects": [{"name": "Cloud", "components": [{"type": "CloudProfileManager",
                  "PC": false, "Gdata": "data/GameData.json"}]}]})");
    dir.write("scenes/Other.json", R"({"objects": [{"name": "Other"}]})");
    ASSERT_TRUE(world->loadScene("Start"));
    world->step(1.0 / 60);
    CloudProfileManager* first = CloudProfileManager::Instance.get();
    ASSERT_NE(first, nullptr);
    // Taken after the first start-up has run, so any later increase would come from reloading the
    // scene.
    size_t merges = world->log().count("Updating Data From Server");
    ASSERT_TRUE(world->loadScene("Other"));
    ASSERT_TRUE(world->loadScene("Start"));
    world->step(1.0 / 60);
    world->step(1.0 / 60);
    EXPECT_EQ(CloudProfileManager::Instance.get(), first);
    EXPECT_EQ(world->findComponents<CloudProfileManager>().size(), 1u);
    EXPECT_EQ(world->log().count("Updating Data From Server"), merges) << "no second merge";
}
