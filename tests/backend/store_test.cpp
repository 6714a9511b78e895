// The back-end's store, over each database it runs on: accounts and logins, user data,
// statistics by version, the leaderboard's order, sessions, hostile text kept as text, and
// everything still there after reopening.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <thread>

#include "services/backend/pg_db.h"
#include "services/backend/postgres_store.h"
#include "services/backend/sqlite_store.h"
#include "services/backend/store_factory.h"
#include "tests/backend/store_fixture.h"
#include "tests/support/test_world.h"

using services::backend::IdKind;
using services::backend::LoginOrigination;
using services::backend::SessionRecord;
using services::backend::SqliteStore;
using services::backend::StatisticValue;
using services::backend::Store;
using StoreTest = store_testing::StoreTest;

namespace {

// Creates the account if it is missing, at a fixed time of 1000. No account gives an empty string,
// which would then fail as a player id in the caller's own checks.
std::string login(Store& s, IdKind kind, const std::string& id) {
    auto out = s.login(kind, id, true, 1000);
    return out ? out->playerId : std::string();
}

}  // namespace

TEST_P(StoreTest, LoginsFindOrCreateTheirAccount) {
    Store& s = store();
    // With the create flag false an unknown id gives no account. The login at time 1 below still
    // reports a new one, so this refusal left nothing behind.
    EXPECT_FALSE(s.login(IdKind::CustomId, "pc-1", false, 1).has_value());
    auto first = s.login(IdKind::CustomId, "pc-1", true, 1);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->newlyCreated);
    EXPECT_EQ(first->playerId.size(), 16u);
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

TEST_P(StoreTest, UserDataReplacesByKeyWithinItsLimit) {
    Store& s = store();
    std::string p = login(s, IdKind::CustomId, "a");
    // The third argument is the most keys the player may hold after the save, and the fourth is
    // the time of the save. Keys a save doesn't name stay as they are, so "Other" survives the
    // next one.
    EXPECT_TRUE(s.updateUserData(p, {{"GameData", "v1"}, {"Other", "x"}}, 3, 10));
    EXPECT_TRUE(s.updateUserData(p, {{"GameData", "v2"}}, 3, 11));
    EXPECT_EQ(s.userData(p), (services::backend::Entries{{"GameData", "v2"}, {"Other", "x"}}));
    // Two more keys would make four: refused whole.
    EXPECT_FALSE(s.updateUserData(p, {{"K1", "1"}, {"GameData", "v3"}, {"K2", "2"}}, 3, 12));
    // GameData is still v2, although replacing it alone would have fitted the limit: a save is
    // taken whole or not at all.
    EXPECT_EQ(s.userData(p), (services::backend::Entries{{"GameData", "v2"}, {"Other", "x"}}));
    // A key given twice in one save counts once and keeps its last value.
    EXPECT_TRUE(s.updateUserData(p, {{"K1", "a"}, {"K1", "b"}}, 3, 13));
    // Two keys held and one new one make three, just within the limit. Counting the repeated K1 as
    // two would make four and refuse the save.
    EXPECT_EQ(s.userData(p),
              (services::backend::Entries{{"GameData", "v2"}, {"K1", "b"}, {"Other", "x"}}));
}

TEST_P(StoreTest, TheLeaderboardSortsByValueThenByWhoGotThereFirst) {
    Store& s = store();
    std::string a = login(s, IdKind::CustomId, "a");
    std::string b = login(s, IdKind::AndroidDevice, "b");
    std::string c = login(s, IdKind::GameCenter, "c");
    s.setDisplayName(b, "Bea");
    ASSERT_TRUE(s.updateStatistics(a, {{"TotalScore", 50, 0}}));
    ASSERT_TRUE(s.updateStatistics(b, {{"TotalScore", 80, 0}}));
    // No version given means the current one, here 0, so c lands on the same board as a and b.
    ASSERT_TRUE(s.updateStatistics(c, {{"TotalScore", 80, std::nullopt}}));
    // Posting the same value again keeps b's earlier place.
    ASSERT_TRUE(s.updateStatistics(b, {{"TotalScore", 80, 0}}));
    // The arguments are the name, the rows to skip and the most rows to return. Order is b (80,
    // reached first), c (80), a (50); had b's second post counted as a new arrival, c would lead.
    auto rows = s.leaderboard("TotalScore", 0, 10);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].playerId, b);
    EXPECT_EQ(rows[0].displayName, "Bea");
    EXPECT_EQ(rows[0].origination, LoginOrigination::Android);
    EXPECT_EQ(rows[1].playerId, c);
    EXPECT_FALSE(rows[1].displayName.has_value());
    EXPECT_EQ(rows[1].origination, LoginOrigination::GameCenter);
    EXPECT_EQ(rows[2].playerId, a);
    EXPECT_EQ(rows[2].value, 50);
    // A page further down.
    auto page = s.leaderboard("TotalScore", 2, 10);
    // Three rows less the two skipped leave one, though ten were asked for. A page that runs past
    // the end is short, not an error.
    ASSERT_EQ(page.size(), 1u);
    EXPECT_EQ(page[0].playerId, a);
    EXPECT_TRUE(s.leaderboard("Unknown", 0, 10).empty());
}

TEST_P(StoreTest, ANewStatisticVersionStartsAnEmptyBoardAndOldVersionsAreClosed) {
    Store& s = store();
    std::string a = login(s, IdKind::CustomId, "a");
    ASSERT_TRUE(s.updateStatistics(a, {{"TotalScore", 10, 0}}));
    // Versions count from 0, so the first new one is 1. The old score of 10 belongs to version 0
    // and no longer shows on the board.
    EXPECT_EQ(s.startNewStatisticVersion("TotalScore"), 1);
    EXPECT_TRUE(s.leaderboard("TotalScore", 0, 10).empty());
    // Writing to version 0 now is refused, and nothing of a refused update is kept.
    EXPECT_FALSE(s.updateStatistics(a, {{"Other", 5, std::nullopt}, {"TotalScore", 20, 0}}));
    // "Other" came first in the refused update and was valid by itself. Finding it here would mean
    // the update was written piece by piece.
    EXPECT_TRUE(s.leaderboard("Other", 0, 10).empty());
    ASSERT_TRUE(s.updateStatistics(a, {{"TotalScore", 20, 1}}));
    EXPECT_EQ(s.leaderboard("TotalScore", 0, 10).at(0).value, 20);
}

TEST_P(StoreTest, HostileTextIsStoredAsTextAndHarmsNothing) {
    Store& s = store();
    std::vector<std::string> hostile = {
        "x' OR '1'='1",
        "'); DROP TABLE accounts; --",
        "\"; DELETE FROM user_data; --",
        "Robert'); DROP TABLE statistics;--",
        "$1; SELECT pg_sleep(5) --",
        "%s%n%x",
        // Lists travel as one array parameter: its own quoting and words must stay text.
        "\\\"},{\"x\"}",
        "NULL",
        " padded, ",
    };
    // The length is given because a plain C string would end at the NUL: 3 + 1 + 4 = 8 bytes.
    const std::string nul("nul\0byte", 8);
    if (GetParam() == store_testing::Kind::Sqlite) {
        hostile.push_back(nul);
    } else {
        // PostgreSQL text holds no NUL: refused whole, never cut short to "nul" (which
        // would make "nul\0a" and "nul\0b" one account).
        EXPECT_THROW(s.login(IdKind::CustomId, nul, true, 1), services::backend::DbError);
        // Shows that the refused login didn't leave an account under the shortened name "nul".
        EXPECT_FALSE(s.login(IdKind::CustomId, "nul", false, 1));
    }
    std::vector<std::string> players;
    for (const std::string& h : hostile) {
        std::string p = login(s, IdKind::CustomId, h);
        ASSERT_FALSE(p.empty()) << h;
        s.setDisplayName(p, h);
        ASSERT_TRUE(s.updateUserData(p, {{h, h}}, 10, 1));
        // Each player writes a statistic named by its own text and the shared TotalScore. The
        // first shows whether a name matches just itself, the second whether every player is still
        // there at the end.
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
    // A condition such as OR '1'='1 taken as SQL would match some account even for this unknown
    // id.
    EXPECT_FALSE(s.login(IdKind::CustomId, "anything else", false, 3).has_value());
    EXPECT_EQ(s.leaderboard("TotalScore", 0, 100).size(), hostile.size());
}

TEST_P(StoreTest, EverythingIsThereAfterReopening) {
    std::string player;
    {
        Store& s = store();
        player = login(s, IdKind::GameCenter, "G:1234");
        s.setDisplayName(player, "Mika");
        ASSERT_TRUE(s.updateUserData(player, {{"GameData", "{\"Cash\":5}"}}, 10, 1));
        ASSERT_TRUE(s.updateStatistics(player, {{"TotalScore", 99, 0}}));
    }
    // The reference from the block above is dead once reopen() destroys the old store, so
    // everything below goes through the new one.
    Store& s = reopen();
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

TEST(SqliteStore, TheFileIsTheOwnersOnly) {
    testing_support::TempDir dir;
    std::string file = dir.path() + "/backend.sqlite3";
    { SqliteStore s(file); }
    // Nobody but the server's own user may read the players' data.
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The mask drops the file type bits and leaves the permissions: read and write for the owner,
    // nothing for group or others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// A database as the first servers left it: schema 1, no sessions.
const char* kSchemaOne = R"SQL(
CREATE TABLE accounts (id INTEGER PRIMARY KEY, player_id TEXT NOT NULL UNIQUE,
    origination INTEGER NOT NULL, display_name TEXT, created_at INTEGER NOT NULL,
    last_login INTEGER NOT NULL);
CREATE TABLE logins (kind INTEGER NOT NULL, external_id TEXT NOT NULL,
    account INTEGER NOT NULL REFERENCES accounts(id), device_model TEXT, os TEXT,
    PRIMARY KEY (kind, external_id));
CREATE TABLE user_data (account INTEGER NOT NULL REFERENCES accounts(id), key TEXT NOT NULL,
    value TEXT NOT NULL, updated_at INTEGER NOT NULL, PRIMARY KEY (account, key));
CREATE TABLE statistic_versions (name TEXT PRIMARY KEY, version INTEGER NOT NULL,
    next_seq INTEGER NOT NULL);
CREATE TABLE statistics (account INTEGER NOT NULL REFERENCES accounts(id), name TEXT NOT NULL,
    version INTEGER NOT NULL, value INTEGER NOT NULL, seq INTEGER NOT NULL,
    PRIMARY KEY (account, name, version));
CREATE INDEX statistics_board ON statistics (name, version, value DESC, seq);
INSERT INTO accounts VALUES (1, '00AA11BB22CC33DD', 1, 'Mika', 5, 6);
INSERT INTO logins VALUES (1, 'pc-1', 1, NULL, NULL);
INSERT INTO user_data VALUES (1, 'GameData', '{"Cash":5}', 6);
INSERT INTO statistic_versions VALUES ('TotalScore', 0, 2);
INSERT INTO statistics VALUES (1, 'TotalScore', 0, 70, 1);
PRAGMA user_version=1;
)SQL";

// Opening a schema 1 file must bring it to schema 2 with its rows intact. The same file, marked
// one version higher, must then be refused with a message that says "newer".
TEST(SqliteStore, AnOlderFileGainsSessionsAndKeepsEverythingANewerOneIsRefused) {
    testing_support::TempDir dir;
    std::string file = dir.path() + "/old.sqlite3";
    {
        // Built through the plain database class, since a SqliteStore would create the current
        // schema instead of the old one.
        services::backend::Db db(file);
        db.exec(kSchemaOne);
    }
    {
        SqliteStore s(file);
        auto found = s.login(IdKind::CustomId, "pc-1", false, 10);
        ASSERT_TRUE(found);
        EXPECT_EQ(found->playerId, "00AA11BB22CC33DD");
        EXPECT_EQ(s.userData(found->playerId),
                  (services::backend::Entries{{"GameData", "{\"Cash\":5}"}}));
        EXPECT_EQ(s.leaderboard("TotalScore", 0, 10).at(0).displayName, "Mika");
        // The next value reached comes after the stored one.
        std::string other = login(s, IdKind::CustomId, "pc-2");
        ASSERT_TRUE(s.updateStatistics(other, {{"TotalScore", 70, 0}}));
        // The stored row has order 1 and the file says the next is 2. Both players have 70, so the
        // newcomer must be second, and its order must come from the stored counter, not start
        // again at 1.
        EXPECT_GT(s.leaderboard("TotalScore", 0, 10).at(1).entryOrder, 1);
        // The old schema has no table for sessions, so keeping and finding one shows that the
        // upgrade added it.
        s.addSession({"5e55", found->playerId, "hash", 100, false}, 8);
        EXPECT_TRUE(s.session("5e55"));
    }
    {
        services::backend::Db db(file);
        services::backend::Statement v(db, "PRAGMA user_version");
        ASSERT_TRUE(v.step());
        EXPECT_EQ(v.integer(0), 2);
        v.reset();
        // One above the version just read, which makes the file look as if a later server had
        // written it.
        db.exec("PRAGMA user_version=3");
    }
    try {
        SqliteStore s(file);
        ADD_FAILURE() << "a newer database was opened";
    } catch (const services::backend::DbError& e) {
        EXPECT_NE(std::string(e.what()).find("newer"), std::string::npos) << e.what();
    }
}

TEST(SqliteStore, AFileThatIsNoDatabaseIsRefusedAndLeftAlone) {
    testing_support::TempDir dir;
    std::string file = dir.write("backend.sqlite3", "this is not a database, it is a letter");
    EXPECT_THROW(SqliteStore{file}, services::backend::DbError);
    // Read back byte for byte: refusing the file must not write a header, a table or anything else
    // into it.
    EXPECT_EQ(engine::readFile(file), "this is not a database, it is a letter");
}

TEST_P(StoreTest, CursorPagesWalkTheBoardInTheOrderOfAFullSort) {
    Store& s = store();
    auto second = another();
    // Values with many ties, posted in a shuffled order by four writers on two instances;
    // some players post twice.
    struct Player {
        std::string id;
        int32_t value;
    };
    std::vector<Player> players;
    // The values are 0 to 60 in tens: player 1 gets 37 % 7 * 10 = 20 and player 4 gets 148 % 7 *
    // 10 = 10. Sixty players on seven values leave eight or nine on each, so the order among ties
    // matters.
    for (int i = 0; i < 60; ++i)
        players.push_back({login(s, IdKind::CustomId, "p" + std::to_string(i)), (i * 37) % 7 * 10});
    // Seven players (0, 9, up to 54) get a value that ends in 5, which marks them as posting
    // twice. Player 9 goes from 40 to 45: it posts 40 first and 45 after.
    for (int i = 0; i < 60; i += 9)
        players[static_cast<size_t>(i)].value += 5;
    std::vector<std::thread> writers;
    for (int w = 0; w < 4; ++w)
        writers.emplace_back([&, w] {
            Store& mine = w % 2 ? *second : s;
            // Writer w takes players w, w + 4, w + 8 and so on. One thread makes both posts of a
            // player, so the last one is known, and the threads only read the shared list.
            for (size_t i = static_cast<size_t>(w); i < players.size(); i += 4) {
                const Player& p = players[i];
                if (p.value % 10) {
                    EXPECT_TRUE(mine.updateStatistics(p.id, {{"TotalScore", p.value - 5, 0}}));
                }
                EXPECT_TRUE(mine.updateStatistics(p.id, {{"TotalScore", p.value, 0}}));
            }
        });
    for (auto& th : writers)
        th.join();
    std::vector<services::backend::BoardRow> full = s.leaderboard("TotalScore", 0, 1000);
    // Must hold before the loops below, which index both lists by the same position and take the
    // last row of this one.
    ASSERT_EQ(full.size(), players.size());
    // The brute-force order: value down, then the order the values were reached.
    std::vector<services::backend::BoardRow> sorted = full;
    // The expected order is worked out from the rows' own values and orders, so it holds however
    // the four writers happened to interleave.
    std::stable_sort(sorted.begin(), sorted.end(), [](auto& a, auto& b) {
        return a.value != b.value ? a.value > b.value : a.entryOrder < b.entryOrder;
    });
    for (size_t i = 0; i < full.size(); ++i)
        EXPECT_EQ(full[i].playerId, sorted[i].playerId) << i;
    // Every player once, with the last value posted; no two entries share a place.
    std::map<std::string, int32_t> posted;
    for (const Player& p : players)
        posted[p.id] = p.value;
    std::set<int64_t> orders;
    for (const auto& row : full) {
        EXPECT_EQ(posted.at(row.playerId), row.value) << row.playerId;
        // A repeated order would shrink the set below the row count. Cursors rely on this: two
        // tied rows with one order could not be told apart at a page's edge.
        orders.insert(row.entryOrder);
    }
    EXPECT_EQ(orders.size(), full.size());
    // One row at a time puts a page break inside every tie, 7 and 13 leave a short last page (60 =
    // 8 * 7 + 4), and 60 takes the whole board at once.
    for (int32_t size : {1, 7, 13, 60}) {
        std::vector<services::backend::BoardRow> walked = s.leaderboard("TotalScore", 0, size);
        while (walked.size() < full.size()) {
            // The cursor needs both parts. With the value alone, the next page would either repeat
            // the rows tied with the last one or skip those still to come.
            services::backend::BoardCursor after{walked.back().value, walked.back().entryOrder};
            auto page = s.leaderboardAfter("TotalScore", after, size);
            // An assert, because with an empty page the walk would not grow and the loop would not
            // end.
            ASSERT_FALSE(page.empty()) << size;
            walked.insert(walked.end(), page.begin(), page.end());
        }
        // The loop stops at or beyond the full size, so a page that repeated rows could overshoot;
        // this catches it before the lists are compared row by row.
        ASSERT_EQ(walked.size(), full.size()) << size;
        for (size_t i = 0; i < full.size(); ++i)
            EXPECT_EQ(walked[i].playerId, full[i].playerId) << size << " " << i;
        // Past the last row there is nothing.
        EXPECT_TRUE(s.leaderboardAfter("TotalScore", {full.back().value, full.back().entryOrder}, 5)
                        .empty());
    }
}

TEST_P(StoreTest, WritesFromManyThreadsAreEachKeptOrRefusedOnTheirOwn) {
    std::vector<std::string> ids;
    {
        Store& s = store();
        for (int i = 0; i < 16; ++i)
            ids.push_back(login(s, IdKind::CustomId, "t" + std::to_string(i)));
        std::vector<std::thread> threads;
        std::atomic<int> refused{0};
        // One thread for each player, so each player's writes keep their order while the sixteen
        // players compete with one another.
        for (int t = 0; t < 16; ++t)
            threads.emplace_back([&, t] {
                for (int n = 0; n < 20; ++n) {
                    const std::string& id = ids[static_cast<size_t>(t)];
                    // One key too many for its limit: refused alone, the group's others kept.
                    if (!s.updateUserData(id, {{"k" + std::to_string(n % 3), std::to_string(n)}}, 2,
                                          n))
                        ++refused;
                    // The score rises by one each time, also right after a refused save: that
                    // refusal must not undo or block the player's next write.
                    EXPECT_TRUE(s.updateStatistics(id, {{"TotalScore", n, 0}}));
                }
            });
        for (auto& th : threads)
            th.join();
        // Keys k0 and k1 fill the limit of two, so k2 is refused each time, at n = 2, 5, 8, 11, 14
        // and 17: six times for each of the 16 threads.
        EXPECT_EQ(refused.load(), 16 * 6);  // n % 3 == 2: the third key
    }
    Store& s = reopen();
    for (const std::string& id : ids) {
        // The last n for k0 is 18 and for k1 is 19. They are read after reopening, so a save
        // reported as kept really reached the database.
        EXPECT_EQ(s.userData(id), (services::backend::Entries{{"k0", "18"}, {"k1", "19"}}));
    }
    auto rows = s.leaderboard("TotalScore", 0, 100);
    ASSERT_EQ(rows.size(), 16u);
    for (const auto& r : rows)
        EXPECT_EQ(r.value, 19);
}

namespace {

// Asks once a millisecond, up to 10,000 times, so it gives up after ten seconds or a little more.
// False means the state didn't come, and the caller reports it instead of hanging.
bool waitFor(const std::function<bool()>& ready) {
    for (int i = 0; i < 10'000; ++i) {
        if (ready()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

}  // namespace

// Writes that come in while a group is being committed wait and go together in the next
// one; each keeps its own rules there, and one the database can't take fails alone. (On
// PostgreSQL the store has one committer, held up on a row lock while the case's writes
// queue in order; SQLite's run one after another, and must agree.)
TEST_P(StoreTest, WritesCommittedTogetherEachKeepTheirOwnRules) {
    using services::backend::DbError;
    using services::backend::Entries;
    // Refused is the store answering false; Fails is a DbError thrown to the caller.
    enum Outcome { Kept, Refused, Fails };
    // An empty save marks a statistic update, and maxKeys then plays no part. In {0, {{"b", "1"}},
    // {}, 2, Kept}, player 0 saves one key under a limit of two.
    struct Write {
        int player;                         // of the case's three; -1: nobody's
        Entries save;                       // a save, unless empty
        std::vector<StatisticValue> stats;  // else a statistic update
        size_t maxKeys;
        Outcome expect;
    };
    // The writes of `before` set up the state and must all be kept. Those of `group` are then
    // queued in the order listed, and `data` and `board` say what must be left.
    struct Case {
        const char* name;
        bool postgresOnly;
        std::vector<Write> before;  // committed first, one by one
        std::vector<Write> group;
        std::vector<Entries> data;                   // each player's afterwards
        std::vector<std::pair<int, int32_t>> board;  // TotalScore's rows: player, value
    };
    // In the first case player 0 holds nothing: "a" fits a limit of 1, "b" makes two under a limit
    // of 2, and "c" would be the third. The last two answers are right only if the group's earlier
    // writes are counted. Player 1 already has "x", so "y" breaks its limit of 1 without touching
    // player 0.
    const std::vector<Case> cases = {
        {"the key cap counts the group's earlier writes of the same player",
         false,
         {{1, {{"x", "1"}}, {}, 5, Kept}},
         {{0, {{"a", "1"}}, {}, 1, Kept},
          {1, {{"y", "1"}}, {}, 1, Refused},
          {0, {{"b", "1"}}, {}, 2, Kept},
          {0, {{"c", "1"}}, {}, 2, Refused}},
         {{{"a", "1"}, {"b", "1"}}, {{"x", "1"}}, {}},
         {}},
        {"an ended version and a player who doesn't exist are refused alone",
         false,
         {},
         {{0, {}, {{"Other", 5, std::nullopt}, {"Old", 3, 0}}, 0, Refused},
          {-1, {{"k", "v"}}, {}, 5, Refused},
          {1, {}, {{"TotalScore", 4, 0}}, 0, Kept},
          {0, {{"k", "v"}}, {}, 5, Kept}},
         {{{"k", "v"}}, {}, {}},
         {{1, 4}}},
        {"one player's last value wins and ties keep who got there first",
         false,
         {{1, {}, {{"TotalScore", 10, 0}}, 0, Kept}},
         {{0, {}, {{"TotalScore", 5, 0}}, 0, Kept},
          {0, {}, {{"TotalScore", 10, std::nullopt}}, 0, Kept},
          {2, {{"k", "1"}}, {}, 5, Kept},
          {0, {{"k", "1"}}, {}, 5, Kept},
          {0, {{"k", "2"}}, {}, 5, Kept}},
         {{{"k", "2"}}, {}, {{"k", "1"}}},
         {{1, 10}, {0, 10}}},
        {"each player once: the cap, a key given twice, and unchanged values keep their place",
         false,
         {{0, {{"x", "1"}}, {}, 5, Kept},
          {2, {{"x", "1"}}, {}, 5, Kept},
          {0, {}, {{"TotalScore", 10, 0}}, 0, Kept},
          {1, {}, {{"TotalScore", 10, 0}}, 0, Kept}},
         {{0, {{"a", "1"}, {"b", "1"}}, {}, 2, Refused},
          {1, {{"k", "1"}, {"k", "2"}}, {}, 5, Kept},
          {2, {{"x", "2"}}, {}, 1, Kept},
          {0, {}, {{"TotalScore", 10, std::nullopt}}, 0, Kept},
          {2, {}, {{"TotalScore", 7, 0}}, 0, Kept}},
         {{{"x", "1"}}, {{"k", "2"}}, {{"x", "2"}}},
         {{0, 10}, {1, 10}, {2, 7}}},
        // Text that isn't UTF-8 is refused by PostgreSQL itself, and takes the group's
        // transaction down with it.
        {"a write the database can't take fails alone",
         true,
         {},
         {{0, {{"k", "\xff\xfe"}}, {}, 5, Fails},
          {1, {{"k", "v"}}, {}, 5, Kept},
          {0, {}, {{"TotalScore", 3, 0}}, 0, Kept},
          {2, {}, {{"TotalScore", 2, std::nullopt}}, 0, Kept}},
         {{}, {{"k", "v"}}, {}},
         {{0, 3}, {2, 2}}},
    };

    const bool postgres = GetParam() == store_testing::Kind::Postgres;
    std::unique_ptr<services::backend::PostgresStore> grouped;
    // Opened here and not through store(), as the test needs the one committer and reads
    // groupCounts(), which it calls on the PostgreSQL class.
    if (postgres) grouped = std::make_unique<services::backend::PostgresStore>(url(), 4, 1);
    Store& s = grouped ? *grouped : store();
    // Moves "Old" on to version 1 for all the cases, so that the second case's write to its
    // version 0 comes too late.
    s.startNewStatisticVersion("Old");
    // An account outside the cases. Its row is the one locked, so the cases' own players are not
    // blocked themselves.
    std::string holder = login(s, IdKind::CustomId, "holder");
    for (size_t ci = 0; ci < cases.size(); ++ci) {
        const Case& c = cases[ci];
        if (c.postgresOnly && !postgres) continue;
        SCOPED_TRACE(c.name);
        // All cases share one database, so each gets new accounts named by case and player: the
        // third case's second player logs in as "2-1".
        std::vector<std::string> players;
        for (int i = 0; i < 3; ++i)
            players.push_back(
                login(s, IdKind::CustomId, std::to_string(ci) + "-" + std::to_string(i)));
        // Turns a write into one of the three outcomes. Player -1 uses an id that no login made,
        // to stand for a player who doesn't exist.
        auto run = [&](const Write& w) {
            const std::string id = w.player < 0 ? std::string("NOBODY") : players[w.player];
            try {
                bool ok = w.save.empty() ? s.updateStatistics(id, w.stats)
                                         : s.updateUserData(id, w.save, w.maxKeys, 1);
                return ok ? Kept : Refused;
            } catch (const DbError&) {
                return Fails;
            }
        };
        for (const Write& w : c.before)
            ASSERT_EQ(run(w), Kept);

        // Sized before the threads start, and each writes only its own element, so they need no
        // lock. It is read after all are joined.
        std::vector<Outcome> got(c.group.size(), Kept);
        uint64_t commitsBefore = grouped ? grouped->groupCounts().commits : 0;
        {
            std::optional<services::backend::PgConnection> lock;
            std::thread held;
            if (grouped) {
                lock.emplace(url());
                lock->exec("BEGIN");
                // Held until the ROLLBACK below. The holder's save needs this row too, so it stops
                // inside its commit and keeps the only committer busy.
                lock->query("SELECT 1 FROM accounts WHERE player_id = $1 FOR NO KEY UPDATE",
                            {holder});
                held = std::thread([&] {
                    EXPECT_TRUE(s.updateUserData(holder, {{"h", "1"}}, 5, 1));
                });
                // The holder's save must be under way by itself before the group starts. If it
                // were still waiting, the case's writes could join it and the commit count would
                // be wrong.
                EXPECT_TRUE(waitFor([&] {
                    auto g = grouped->groupCounts();
                    return g.committing == 1 && g.waiting == 0;
                }));
            }
            std::vector<std::thread> threads;
            for (size_t i = 0; i < c.group.size(); ++i) {
                threads.emplace_back([&, i] { got[i] = run(c.group[i]); });
                if (grouped) {
                    // The next write starts only once this one is seen waiting. Threads started
                    // together would queue in any order, while the cases depend on theirs.
                    EXPECT_TRUE(waitFor([&] { return grouped->groupCounts().waiting == i + 1; }));
                } else {
                    // Nothing holds SQLite's store up, so each write finishes before the next
                    // begins, which gives the same order.
                    threads.back().join();
                }
            }
            // Frees the row: the held save commits and the waiting writes follow. It must come
            // before the joins, since those threads can't finish while the lock stands.
            if (lock) lock->exec("ROLLBACK");
            if (held.joinable()) held.join();
            for (auto& t : threads)
                if (t.joinable()) t.join();
        }
        bool fails = false;
        for (size_t i = 0; i < c.group.size(); ++i) {
            EXPECT_EQ(got[i], c.group[i].expect) << "write " << i;
            fails |= c.group[i].expect == Fails;
        }
        // The held write's commit, then the whole group's in one (or, once it failed, the
        // others' one by one).
        if (grouped) {
            // With no failure it is two commits, whatever the group's size. In the failing case
            // the group has four writes: the held save and the three good ones commit singly, 1 +
            // 3 = 4, which equals the group's size because just one write fails.
            EXPECT_EQ(grouped->groupCounts().commits - commitsBefore, fails ? c.group.size() : 2u);
        }
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(s.userData(players[i]), c.data[i]) << "player " << i;
        std::vector<std::pair<int, int32_t>> board;
        for (const auto& row : s.leaderboard("TotalScore", 0, 100)) {
            auto at = std::find(players.begin(), players.end(), row.playerId);
            // Rows of earlier cases' players and their scores are still on the shared board. Only
            // this case's three count, in board order and as indexes from 0 to 2.
            if (at != players.end())
                board.emplace_back(static_cast<int>(at - players.begin()), row.value);
        }
        EXPECT_EQ(board, c.board);
        // The second case's refused update names "Other" before the ended "Old", so a row here
        // would mean half of it was kept.
        EXPECT_TRUE(s.leaderboard("Other", 0, 10).empty());
        EXPECT_TRUE(s.leaderboard("Old", 0, 10).empty());
    }
}

TEST_P(StoreTest, SessionsKeepTheirRecordAndEachPlayerKeepsOnlyItsNewest) {
    Store& s = store();
    std::string a = login(s, IdKind::CustomId, "a");
    std::string b = login(s, IdKind::CustomId, "b");
    s.addSession({"b0", b, "hb", 5000, false}, 2);
    // The last argument is how many sessions the player may keep live. Six logins in a row, a0 to
    // a5, with a limit of two go through each stage: live, revoked and deleted.
    for (int i = 0; i < 6; ++i)
        s.addSession({"a" + std::to_string(i), a, "h" + std::to_string(i), 5000 + i, false}, 2);
    auto newest = s.session("a5");
    ASSERT_TRUE(newest);
    EXPECT_EQ(newest->playerId, a);
    EXPECT_EQ(newest->refreshHash, "h5");
    EXPECT_EQ(newest->expiresAt, 5005);
    EXPECT_FALSE(newest->revoked);
    // With a5 as the newest, a4 is the second of the two allowed and must still be usable.
    EXPECT_FALSE(s.session("a4")->revoked);
    // Beyond the newest two: revoked, and of those only the newest two are still there.
    EXPECT_TRUE(s.session("a3")->revoked);
    EXPECT_TRUE(s.session("a2")->revoked);
    EXPECT_FALSE(s.session("a1"));
    EXPECT_FALSE(s.session("a0"));
    // Another player's logins touch nobody else's sessions.
    EXPECT_FALSE(s.session("b0")->revoked);
    EXPECT_FALSE(s.session("nobody's"));
    // A session belongs to a real player.
    EXPECT_THROW(s.addSession({"x", "NOT A PLAYER", "h", 5000, false}, 2),
                 services::backend::DbError);
    // Kept across a restart: any instance, or the same one later, knows the session.
    EXPECT_EQ(reopen().session("a5")->refreshHash, "h5");
}

TEST_P(StoreTest, ARefreshHashRotatesOnceAndOnlyWhileTheSessionIsLive) {
    Store& s = store();
    std::string a = login(s, IdKind::CustomId, "a");
    // The fourth field is the end of the session: s1 lasts until 1000 and "gone" until 400. The
    // calls below pass their own time as the last argument, so no real clock is involved.
    s.addSession({"s1", a, "old", 1000, false}, 8);
    s.addSession({"gone", a, "g", 400, false}, 8);
    // The arguments are the session, the hash it must have now, the new hash, the new end and the
    // present time. A wrong hash and an unknown session are both refused, and s1 keeps "old", or
    // the third call would fail.
    EXPECT_FALSE(s.rotateSession("s1", "wrong", "new", 2000, 500));
    EXPECT_FALSE(s.rotateSession("nobody", "old", "new", 2000, 500));
    // At time 500 s1 is still live. The same call clears away the player's expired sessions, which
    // here means "gone", ended at 400.
    ASSERT_TRUE(s.rotateSession("s1", "old", "new", 2000, 500));
    EXPECT_EQ(s.session("s1")->refreshHash, "new");
    EXPECT_EQ(s.session("s1")->expiresAt, 2000);
    // The old token again (a stolen copy, say) is refused; the player's expired rows went.
    EXPECT_FALSE(s.rotateSession("s1", "old", "newer", 3000, 600));
    // Deleted, not just revoked: the lookup finds no record at all.
    EXPECT_FALSE(s.session("gone"));
    // Past its end, or once revoked, it turns no more.
    EXPECT_FALSE(s.rotateSession("s1", "new", "late", 4000, 2000));
    // The turn refused just above came at 2000, exactly the new end, so the end itself is already
    // too late.
    s.revokeSession("s1");
    EXPECT_TRUE(s.session("s1")->revoked);
    // Time 600 is well before the end and the hash is the right one, so only the revocation can
    // refuse this.
    EXPECT_FALSE(s.rotateSession("s1", "new", "after", 4000, 600));
    EXPECT_EQ(s.session("s1")->refreshHash, "new");
    EXPECT_TRUE(s.healthy());
}

TEST_P(StoreTest, OfRacingRefreshesWithOneTokenExactlyOneWins) {
    Store& s = store();
    std::string a = login(s, IdKind::CustomId, "a");
    // It ends at 10,000 and the refreshes all come at time 1, so a loser loses because of the hash
    // and not because the session ran out.
    s.addSession({"race", a, "h0", 10'000, false}, 8);
    for (int round = 0; round < 5; ++round) {
        std::string old = "h" + std::to_string(round);
        std::atomic<int> won{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < 8; ++t)
            threads.emplace_back([&, t] {
                // All eight offer the same current hash. The first to succeed replaces it, and the
                // others must then find that theirs no longer matches. If checking and replacing
                // were two separate steps, several could pass the check.
                if (s.rotateSession("race", old, "h" + std::to_string(round + 1), 10'000 + t, 1))
                    ++won;
            });
        for (auto& th : threads)
            th.join();
        EXPECT_EQ(won.load(), 1) << round;
    }
    // One success in each of five rounds moves the hash from h0 to h5; each round starts from the
    // hash the one before it left.
    EXPECT_EQ(s.session("race")->refreshHash, "h5");
}

// Runs every StoreTest once for each database, with names that end in /Sqlite or /Postgres. Tests
// written below this line are included too, as GoogleTest puts the list together when the program
// starts.
INSTANTIATE_TEST_SUITE_P(Databases, StoreTest,
                         testing::Values(store_testing::Kind::Sqlite,
                                         store_testing::Kind::Postgres),
                         store_testing::kindName);

// Several server instances on one database, as behind a load balancer: each store here is
// one instance, and they race.
TEST_P(StoreTest, InstancesRacingKeepOneAccountPerLoginAndTheKeyCap) {
    auto second = another();
    // Calling store() here opens it before any thread exists. It opens at first use without a
    // lock, so the threads use these pointers instead of calling it themselves.
    Store* instances[] = {&store(), second.get()};
    // Eight logins creating the same account at once: one account.
    std::vector<std::string> got(8);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < got.size(); ++t)
        threads.emplace_back([&, t] {
            // Even threads use one instance and odd ones the other, so no lock inside a single
            // store can settle the race; the database must.
            auto out = instances[t % 2]->login(IdKind::CustomId, "same", true, 1);
            if (out) got[t] = out->playerId;
        });
    for (auto& th : threads)
        th.join();
    threads.clear();
    for (const std::string& id : got)
        EXPECT_EQ(id, got[0]);
    // A failed login leaves its entry empty, and eight empty entries would also be equal. The
    // length check rules that out.
    EXPECT_EQ(got[0].size(), 16u);
    // Two keys held, a cap of three: of eight writers each adding a key of its own, one wins.
    const std::string& p = got[0];
    ASSERT_TRUE(store().updateUserData(p, {{"a", "1"}, {"b", "2"}}, 3, 1));
    std::atomic<int> kept{0};
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            if (instances[t % 2]->updateUserData(p, {{"k" + std::to_string(t), "v"}}, 3, 2)) ++kept;
        });
    for (auto& th : threads)
        th.join();
    // One place is left and each writer brings a different key. Two writers who both counted two
    // keys before either wrote would give two successes and four keys.
    EXPECT_EQ(kept.load(), 1);
    EXPECT_EQ(second->userData(p).size(), 3u);
}

TEST_P(StoreTest, ANewVersionWhileOthersPostLeavesNoUpdateInTheEndedOne) {
    auto second = another();
    std::vector<std::string> players;
    // These logins also open the fixture's store on this thread, so the calls to store() in the
    // threads below only hand back one that is already open.
    for (int i = 0; i < 8; ++i)
        players.push_back(login(store(), IdKind::CustomId, "v" + std::to_string(i)));
    // Writers post to the version they last read; a new version starts meanwhile. An update
    // that succeeds naming version 0 must have committed before version 1 began.
    std::atomic<bool> bumped{false};
    std::atomic<int> lateSuccess{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            Store& s = t % 2 ? *second : store();
            for (int n = 1; n <= 60; ++n) {
                // Read before the post, not after it. If it is already true, version 0 had ended
                // before this update began, so a success is wrong. Read afterwards, it would also
                // count updates that rightly committed just before the change.
                bool after = bumped.load();
                if (s.updateStatistics(players[static_cast<size_t>(t)], {{"TotalScore", n, 0}}) &&
                    after)
                    ++lateSuccess;
            }
        });
    // Gives the writers time to get going, so that the change can fall among their posts. The
    // checks hold wherever it falls.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(second->startNewStatisticVersion("TotalScore"), 1);
    // Set only once the new version is in place, so a writer that sees true knows version 0 is
    // closed.
    bumped = true;
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(lateSuccess.load(), 0);
    // Every post named version 0, so none may turn up on version 1's board, whether it was kept or
    // refused.
    EXPECT_TRUE(store().leaderboard("TotalScore", 0, 10).empty());
    EXPECT_EQ(store().statisticVersion("TotalScore"), 1);
}

TEST(PostgresStore, InstancesStartingAtOnceMakeOneSchemaAndANewerOneIsRefused) {
    std::string schema;
    std::string url = store_testing::postgresSchemaUrl(schema);
    if (url.empty()) GTEST_FAIL() << store_testing::kNoServer;
    std::atomic<int> started{0};
    std::vector<std::thread> threads;
    // All three find the schema empty and try to set it up at the same moment. None may fail
    // because another made a table first.
    for (int i = 0; i < 3; ++i)
        threads.emplace_back([&] {
            try {
                auto s = services::backend::makeStore(url);
                if (s->healthy()) ++started;
            } catch (const services::backend::DbError& e) {
                ADD_FAILURE() << e.what();
            }
        });
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(started.load(), 3);
    {
        services::backend::PgConnection c(url);
        // A version far above the one just created, so the next start must refuse it with a
        // message that says "newer".
        c.exec("UPDATE schema_version SET version = 99");
    }
    try {
        services::backend::makeStore(url);
        ADD_FAILURE() << "a newer database was opened";
    } catch (const services::backend::DbError& e) {
        EXPECT_NE(std::string(e.what()).find("newer"), std::string::npos) << e.what();
    }
    store_testing::dropPostgresSchema(schema);
}

TEST(PostgresStore, ConnectionsTheServerDroppedAreReplacedNotFailed) {
    std::string schema;
    // The URL that comes back already has a query, since its schema setting is in there, so a
    // further parameter can follow with "&".
    std::string url = store_testing::postgresSchemaUrl(schema);
    if (url.empty()) GTEST_FAIL() << store_testing::kNoServer;
    // Its connections named for the schema, so only this test's are cut.
    url += "&application_name=" + schema;
    {
        services::backend::PostgresStore s(url, 4);
        std::string p = login(s, IdKind::CustomId, "kept");
        ASSERT_TRUE(s.updateUserData(p, {{"GameData", "1"}}, 5, 1));
        // What a server restart does to every idle connection of the pool.
        services::backend::PgConnection admin(store_testing::baseUrl());
        // This connection uses the plain test URL without the schema's name as its application
        // name, so it isn't among those it ends.
        admin.query(
            "SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
            "WHERE application_name = $1",
            {schema});
        // Ending a connection only sends it a signal, and it may live on for a moment. This waits
        // until none is left, for up to 200 rounds of 10 ms, so that the save below can't slip
        // through on one still open.
        for (int i = 0; i < 200; ++i) {
            auto left = admin.query(
                "SELECT count(*) FROM pg_stat_activity WHERE application_name = $1", {schema});
            if (left.integer(0, 0) == 0) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // The first call after the cut must succeed by itself, without an error the caller has to
        // answer with a second try.
        EXPECT_TRUE(s.updateUserData(p, {{"GameData", "2"}}, 5, 2));
        EXPECT_EQ(s.userData(p), (services::backend::Entries{{"GameData", "2"}}));
        EXPECT_TRUE(s.healthy());
    }
    // Comes after the block, when the store and the admin connection are closed and no longer use
    // the schema.
    store_testing::dropPostgresSchema(schema);
}
