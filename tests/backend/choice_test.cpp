// Which back-end a run gets from --backend, and the embedded one end to end: its database
// in the data folder, its time endpoint, and a clear fall-back when it can't start.
#include <gtest/gtest.h>

#include <filesystem>

#include "services/backend/backend_choice.h"
#include "services/backend/offline_backend.h"
#include "tests/support/test_world.h"

namespace backend = services::backend;

TEST(BackendChoice, OffAndAnAddressNeedNoServerHere) {
    backend::BackendChoice off = backend::chooseBackend({"off", "", "T", true});
    EXPECT_NE(dynamic_cast<backend::OfflineBackend*>(off.client.get()), nullptr);
    EXPECT_TRUE(off.timeUrl.empty());
    backend::BackendChoice url = backend::chooseBackend({"http://127.0.0.1:9/api/", "", "T", true});
    // The address was given with a slash at its end, which must not turn into a double slash
    // before the file name.
    EXPECT_EQ(url.timeUrl, "http://127.0.0.1:9/api/BrightmoorTime.php");
    EXPECT_EQ(url.note, "Back-end: http://127.0.0.1:9/api");
}

TEST(BackendChoice, TheEmbeddedServerKeepsItsAccountsInTheDataFolder) {
    testing_support::TempDir dir;
    std::string file = dir.path() + "/backend.sqlite3";
    std::string player;
    // Two launches over one file. The choice goes out of scope after each pass, so the second has
    // only the database to know the player from.
    for (int launch = 0; launch < 2; ++launch) {
        backend::BackendChoice c = backend::chooseBackend({"embedded", file, "T", true});
        ASSERT_EQ(dynamic_cast<backend::OfflineBackend*>(c.client.get()), nullptr) << c.note;
        // Only the beginning is compared, because the port differs from run to run.
        EXPECT_EQ(c.timeUrl.rfind("http://127.0.0.1:", 0), 0u) << c.timeUrl;
        EXPECT_NE(c.timeUrl.find("/BrightmoorTime.php"), std::string::npos);
        backend::LoginResult got;
        c.client->loginWithCustomId({"me", true, "T"},
                                    [&](const backend::LoginResult& r) { got = r; }, {});
        // One poll has to be enough to bring the answer, as the result is read right after it.
        c.client->poll();
        EXPECT_EQ(got.newlyCreated, launch == 0);
        // Only the first launch sets the id, so the comparison below means something on the
        // second.
        if (launch == 0) player = got.playerId;
        EXPECT_EQ(got.playerId, player);
    }
    EXPECT_TRUE(std::filesystem::exists(file));
}

TEST(BackendChoice, AnEmbeddedServerThatCantStartLeavesTheGameOfflineAndSaysWhy) {
    testing_support::TempDir dir;
    // The file exists but can't be opened as a database, which makes the start fail.
    std::string notADatabase = dir.write("backend.sqlite3", "a letter, not a database");
    backend::BackendChoice c = backend::chooseBackend({"embedded", notADatabase, "T", true});
    EXPECT_NE(dynamic_cast<backend::OfflineBackend*>(c.client.get()), nullptr);
    EXPECT_TRUE(c.timeUrl.empty());
    EXPECT_EQ(c.note.rfind("Back-end: the embedded server could not start (", 0), 0u) << c.note;
    EXPECT_NE(c.note.find("the game plays offline"), std::string::npos);
    // The failed start must leave the file as it was and not replace it with a new database.
    EXPECT_EQ(engine::readFile(notADatabase), "a letter, not a database");
}
