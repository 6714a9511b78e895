// The back-end's SQLite store: accounts and logins, user data, statistics by version, the
// leaderboard's order, hostile text kept as text, and everything still there after reopening.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <thread>

#include "services/backend/backend_store.h"
#include "tests/support/test_world.h"

using services::backend::BackendStore;
using services::backend::IdKind;
using services::backend::LoginOrigination;
using services::backend::StatisticValue;

namespace {

// Logs in with creation allowed and returns the player id. A login that yields nothing comes back
// as an empty string, so callers that depend on the account can check for that instead of
// dereferencing an empty optional.
std::string login(BackendStore& s, IdKind kind, const std::string& id) {
    auto out = s.login(kind, id, true, 1000);
    return out ? out->playerId : std::string();
}

}  // namespace

TEST(BackendStore, LoginsFindOrCreateTheirAccount) {
    BackendStore s(":memory:");
    // The third argument says whether a missing account may be created. With false, an unknown id
    // gives no result, and the next login still finds nothing there, so it reports a new account.
    EXPECT_FALSE(s.login(IdKind::CustomId, "pc-1", false, 1).has_value());
    auto first = s.login(IdKind::CustomId, "pc-1", true, 1);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->newlyCreated);
    EXPECT_EQ(first->playerId.size(), 16u);
    // Creation is off here, so a result can only come from the account made just above.
    auto again = s.login(IdKind::CustomId, "pc-1", false, 2);
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->newlyCreated);
    EXPECT_EQ(again->playerId, first->playerId);
    // The same text as another kind of id is another account.
    auto device = s.login(IdKind::AndroidDevice, "pc-1", true, 3, "Pixel", "Android 14");
    ASSERT_TRUE(device);
    EXPECT_TRUE(device->newlyCreated);
    EXPECT_NE(device->playerId, first->playerId);
}

// The number after the entries is the most keys a player may hold, counted over stored and new
// keys together. Replacing a key does not add to the count.
TEST(BackendStore, UserDataReplacesByKeyWithinItsLimit) {
    BackendStore s(":memory:");
    std::string p = login(s, IdKind::CustomId, "a");
    EXPECT_TRUE(s.updateUserData(p, {{"GameData", "v1"}, {"Other", "x"}}, 3, 10));
    EXPECT_TRUE(s.updateUserData(p, {{"GameData", "v2"}}, 3, 11));
    EXPECT_EQ(s.userData(p), (services::backend::Entries{{"GameData", "v2"}, {"Other", "x"}}));
    // Two more keys would make four: refused whole.
    EXPECT_FALSE(s.updateUserData(p, {{"K1", "1"}, {"GameData", "v3"}, {"K2", "2"}}, 3, 12));
    // GameData was among the refused entries and would have fitted by itself, so finding v2 here
    // shows that the update was not applied in part.
    EXPECT_EQ(s.userData(p), (services::backend::Entries{{"GameData", "v2"}, {"Other", "x"}}));
}

TEST(BackendStore, TheLeaderboardSortsByValueThenByWhoGotThereFirst) {
    BackendStore s(":memory:");
    std::string a = login(s, IdKind::CustomId, "a");
    std::string b = login(s, IdKind::AndroidDevice, "b");
    std::string c = login(s, IdKind::GameCenter, "c");
    s.setDisplayName(b, "Bea");
    // The three fields are the statistic's name, its value and the version it is meant for. With
    // no version named, as for c below, the value still lands on the current board.
    ASSERT_TRUE(s.updateStatistics(a, {{"TotalScore", 50, 0}}));
    ASSERT_TRUE(s.updateStatistics(b, {{"TotalScore", 80, 0}}));
    ASSERT_TRUE(s.updateStatistics(c, {{"TotalScore", 80, std::nullopt}}));
    // Posting the same value again keeps b's earlier place.
    ASSERT_TRUE(s.updateStatistics(b, {{"TotalScore", 80, 0}}));
    auto rows = s.leaderboard("TotalScore", 0, 10);
    ASSERT_EQ(rows.size(), 3u);
    // b and c tie at 80 and b reached it first, so the order is b, c, a. Had the repeated post
    // renewed b's place, c would lead.
    EXPECT_EQ(rows[0].playerId, b);
    EXPECT_EQ(rows[0].displayName, "Bea");
    // The origination follows the kind of id used to log in: AndroidDevice gives Android,
    // GameCenter gives GameCenter.
    EXPECT_EQ(rows[0].origination, LoginOrigination::Android);
    EXPECT_EQ(rows[1].playerId, c);
    EXPECT_FALSE(rows[1].displayName.has_value());
    EXPECT_EQ(rows[1].origination, LoginOrigination::GameCenter);
    EXPECT_EQ(rows[2].playerId, a);
    EXPECT_EQ(rows[2].value, 50);
    // A page further down.
    auto page = s.leaderboard("TotalScore", 2, 10);
    ASSERT_EQ(page.size(), 1u);
    EXPECT_EQ(page[0].playerId, a);
    EXPECT_TRUE(s.leaderboard("Unknown", 0, 10).empty());
}

TEST(BackendStore, ANewStatisticVersionStartsAnEmptyBoardAndOldVersionsAreClosed) {
    BackendStore s(":memory:");
    std::string a = login(s, IdKind::CustomId, "a");
    ASSERT_TRUE(s.updateStatistics(a, {{"TotalScore", 10, 0}}));
    // Returns the number of the version just opened. The first board is version 0, so this gives
    // 1, which is what later updates have to name.
    EXPECT_EQ(s.startNewStatisticVersion("TotalScore"), 1);
    EXPECT_TRUE(s.leaderboard("TotalScore", 0, 10).empty());
    // Writing to version 0 now is refused, and nothing of a refused update is kept.
    EXPECT_FALSE(s.updateStatistics(a, {{"Other", 5, std::nullopt}, {"TotalScore", 20, 0}}));
    // Other stood before the refused TotalScore entry and named no version, so it would show up
    // here if entries were kept one at a time.
    EXPECT_TRUE(s.leaderboard("Other", 0, 10).empty());
    ASSERT_TRUE(s.updateStatistics(a, {{"TotalScore", 20, 1}}));
    // Using at() makes an empty board throw, which fails the test, where plain indexing would be
    // undefined behaviour.
    EXPECT_EQ(s.leaderboard("TotalScore", 0, 10).at(0).value, 20);
}

TEST(BackendStore, HostileTextIsStoredAsTextAndHarmsNothing) {
    BackendStore s(":memory:");
    const std::vector<std::string> hostile = {
        "x' OR '1'='1",
        "'); DROP TABLE accounts; --",
        "\"; DELETE FROM user_data; --",
        "Robert'); DROP TABLE statistics;--",
        std::string("nul\0byte", 8),
        "%s%n%x",
    };
    // Holds the player ids in the same order as the hostile texts, so index i in both belongs to
    // one account.
    std::vector<std::string> players;
    for (const std::string& h : hostile) {
        std::string p = login(s, IdKind::CustomId, h);
        ASSERT_FALSE(p.empty()) << h;
        s.setDisplayName(p, h);
        // The text serves as both key and value here, after being used as login id and display
        // name, and below it also names a statistic. Each of these goes into the store by its own
        // route.
        ASSERT_TRUE(s.updateUserData(p, {{h, h}}, 10, 1));
        ASSERT_TRUE(s.updateStatistics(p, {{h, 7, std::nullopt}, {"TotalScore", 7, 0}}));
        players.push_back(p);
    }
    // Each id names its own account, nothing matched more than it should, no table went.
    for (size_t i = 0; i < hostile.size(); ++i) {
        auto again = s.login(IdKind::CustomId, hostile[i], false, 2);
        ASSERT_TRUE(again);
        EXPECT_EQ(again->playerId, players[i]);
        EXPECT_EQ(s.displayName(players[i]), hostile[i]);
        EXPECT_EQ(s.userData(players[i]), (services::backend::Entries{{hostile[i], hostile[i]}}));
        EXPECT_EQ(s.leaderboard(hostile[i], 0, 10).size(), 1u);
    }
    // A quote that escaped into the query, as in the first text, could make its condition true for
    // any row. An unknown id must still match nothing.
    EXPECT_FALSE(s.login(IdKind::CustomId, "anything else", false, 3).has_value());
    EXPECT_EQ(s.leaderboard("TotalScore", 0, 100).size(), hostile.size());
}

TEST(BackendStore, EverythingIsThereAfterReopening) {
    testing_support::TempDir dir;
    std::string file = dir.path() + "/backend.sqlite3";
    std::string player;
    {
        // The inner scope destroys this store before the file is opened again, so the checks below
        // read what reached the disk. The player id is declared outside to outlive it.
        BackendStore s(file);
        player = login(s, IdKind::GameCenter, "G:1234");
        s.setDisplayName(player, "Mika");
        ASSERT_TRUE(s.updateUserData(player, {{"GameData", "{\"Cash\":5}"}}, 10, 1));
        ASSERT_TRUE(s.updateStatistics(player, {{"TotalScore", 99, 0}}));
    }
    // Nobody but the server's own user may read the players' data.
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The mask drops the file type bits from st_mode and leaves the permissions: read and write
    // for the owner, nothing for group or others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    BackendStore s(file);
    auto again = s.login(IdKind::GameCenter, "G:1234", false, 2);
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->newlyCreated);
    EXPECT_EQ(again->playerId, player);
    EXPECT_EQ(s.userData(player), (services::backend::Entries{{"GameData", "{\"Cash\":5}"}}));
    auto rows = s.leaderboard("TotalScore", 0, 10);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].displayName, "Mika");
    EXPECT_EQ(rows[0].value, 99);
}

TEST(BackendStore, AFileThatIsNoDatabaseIsRefusedAndLeftAlone) {
    testing_support::TempDir dir;
    std::string file = dir.write("backend.sqlite3", "this is not a database, it is a letter");
    // The braces matter: with parentheses, the statement would declare a new variable called file
    // instead of opening the path.
    EXPECT_THROW(BackendStore{file}, services::backend::DbError);
    EXPECT_EQ(engine::readFile(file), "this is not a database, it is a letter");
}

TEST(BackendStore, CursorPagesWalkTheBoardInTheOrderOfAFullSort) {
    testing_support::TempDir dir;
    BackendStore s(dir.path() + "/board.sqlite3");
    // Values with many ties, posted in a shuffled order; some players post twice.
    struct Player {
        std::string id;
        int32_t value;
    };
    std::vector<Player> players;
    for (int i = 0; i < 60; ++i) {
        std::string id = login(s, IdKind::CustomId, "p" + std::to_string(i));
        // Gives the seven values 0 to 60 in steps of ten, eight or nine players on each. Player 1
        // gets 37 % 7 * 10 = 20, player 2 gets 74 % 7 * 10 = 40.
        int32_t value = (i * 37) % 7 * 10;
        ASSERT_TRUE(s.updateStatistics(id, {{"TotalScore", value, 0}}));
        players.push_back({id, value});
    }
    // Players 0, 9, 18 and so on to 54 post again, five higher. Player 45 goes from 60 to 65 and
    // takes the lead, so a row has to move when its value changes.
    for (int i = 0; i < 60; i += 9) {
        players[static_cast<size_t>(i)].value += 5;
        ASSERT_TRUE(s.updateStatistics(players[static_cast<size_t>(i)].id,
                                       {{"TotalScore", players[static_cast<size_t>(i)].value, 0}}));
    }
    std::vector<services::backend::BoardRow> full = s.leaderboard("TotalScore", 0, 1000);
    ASSERT_EQ(full.size(), players.size());
    // The brute-force order: value down, then the order the values were reached.
    std::vector<services::backend::BoardRow> sorted = full;
    std::stable_sort(sorted.begin(), sorted.end(), [](auto& a, auto& b) {
        return a.value != b.value ? a.value > b.value : a.entryOrder < b.entryOrder;
    });
    for (size_t i = 0; i < full.size(); ++i)
        EXPECT_EQ(full[i].playerId, sorted[i].playerId) << i;
    // Size 1 puts a page break inside every tie, 7 and 13 end on a short page, and 60 fits the
    // whole board in the first page, so the loop below does not run.
    for (int32_t size : {1, 7, 13, 60}) {
        std::vector<services::backend::BoardRow> walked = s.leaderboard("TotalScore", 0, size);
        while (walked.size() < full.size()) {
            // The cursor needs both parts of the sort key. With the value alone, a page ending in
            // the middle of a tie could not tell which of the equal rows were already given.
            services::backend::BoardCursor after{walked.back().value, walked.back().entryOrder};
            auto page = s.leaderboardAfter("TotalScore", after, size);
            // An empty page would leave walked at the same length and the loop would not end, so
            // the test stops here.
            ASSERT_FALSE(page.empty()) << size;
            walked.insert(walked.end(), page.begin(), page.end());
        }
        // Catches a last page that repeats rows and overshoots the full board.
        ASSERT_EQ(walked.size(), full.size()) << size;
        for (size_t i = 0; i < full.size(); ++i)
            EXPECT_EQ(walked[i].playerId, full[i].playerId) << size << " " << i;
        // Past the last row there is nothing.
        EXPECT_TRUE(s.leaderboardAfter("TotalScore", {full.back().value, full.back().entryOrder}, 5)
                        .empty());
    }
}

TEST(BackendStore, WritesFromManyThreadsAreEachKeptOrRefusedOnTheirOwn) {
    testing_support::TempDir dir;
    std::string file = dir.path() + "/many.sqlite3";
    std::vector<std::string> ids;
    {
        BackendStore s(file);
        for (int i = 0; i < 16; ++i)
            ids.push_back(login(s, IdKind::CustomId, "t" + std::to_string(i)));
        std::vector<std::thread> threads;
        std::atomic<int> refused{0};
        for (int t = 0; t < 16; ++t)
            threads.emplace_back([&, t] {
                for (int n = 0; n < 20; ++n) {
                    const std::string& id = ids[static_cast<size_t>(t)];
                    // One key too many for its limit: refused alone, the group's others kept.
                    if (!s.updateUserData(id, {{"k" + std::to_string(n % 3), std::to_string(n)}}, 2,
                                          n))
                        ++refused;
                    EXPECT_TRUE(s.updateStatistics(id, {{"TotalScore", n, 0}}));
                }
            });
        for (auto& th : threads)
            th.join();
        // k0 and k1 fill the limit of two, so k2 is refused at n = 2, 5, 8, 11, 14 and 17: six
        // times for each of the 16 threads, 96 in all.
        EXPECT_EQ(refused.load(), 16 * 6);  // n % 3 == 2: the third key
    }
    BackendStore s(file);
    for (const std::string& id : ids) {
        // The last accepted writes are n = 18 for k0 (18 % 3 = 0) and n = 19 for k1. An earlier
        // number would mean that one thread's writes were lost or applied out of order.
        EXPECT_EQ(s.userData(id), (services::backend::Entries{{"k0", "18"}, {"k1", "19"}}));
    }
    auto rows = s.leaderboard("TotalScore", 0, 100);
    ASSERT_EQ(rows.size(), 16u);
    for (const auto& r : rows)
        EXPECT_EQ(r.value, 19);
}
