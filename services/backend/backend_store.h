#pragma once
// The back-end's storage in one SQLite file: accounts and the logins linked to them,
// display names, per-player key/value data, and statistics by version for leaderboards.
// Safe to call from several threads. Writes go through one connection under one lock;
// saves and statistics from many players at once are committed together (one sync to disk
// for the lot, each answered only once it is on disk). Reads of the leaderboard and of a
// player's data use their own connections, so they never wait for writers nor writers for
// them. Throws DbError when the file can't be used.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "services/backend/backend_client.h"
#include "services/backend/sqlite_db.h"

namespace services::backend {

// How a login names its account. Stored: never renumber.
enum class IdKind { CustomId = 1, AndroidDevice = 2, GameCenter = 3 };

struct LoginOutcome {
    std::string playerId;
    bool newlyCreated = false;
};

struct StatisticValue {
    std::string name;
    int32_t value = 0;
    std::optional<int32_t> version;  // none: the current one
};

struct BoardRow {
    std::optional<std::string> displayName;
    std::string playerId;
    int32_t value = 0;
    LoginOrigination origination = LoginOrigination::Unknown;
    int64_t entryOrder = 0;  // breaks ties: who reached the value first
};

// A place on a leaderboard to go on from: after the row with this value and entry order.
struct BoardCursor {
    int32_t value = 0;
    int64_t entryOrder = 0;
};

using Entries = std::vector<std::pair<std::string, std::string>>;

class BackendStore {
  public:
    // ":memory:" keeps everything in memory (tests).
    explicit BackendStore(const std::string& file);

    // The account linked to this id; created (with the login's kind as its origination)
    // when there is none and `create` is set. Nothing when there is none and it is not.
    std::optional<LoginOutcome> login(IdKind kind, const std::string& externalId, bool create,
                                      int64_t now, const std::string& deviceModel = {},
                                      const std::string& os = {});

    void setDisplayName(const std::string& playerId, const std::string& name);
    std::optional<std::string> displayName(const std::string& playerId);

    // Every entry of the player's data, by key.
    Entries userData(const std::string& playerId);
    // Writes the entries (replacing those of the same keys) in one transaction. False, with
    // nothing written, when the player would then hold more than `maxKeys` keys.
    bool updateUserData(const std::string& playerId, const Entries& entries, size_t maxKeys,
                        int64_t now);

    int32_t statisticVersion(const std::string& name);
    // Ends the statistic's current version: its leaderboard starts empty again.
    int32_t startNewStatisticVersion(const std::string& name);
    // Sets every value (the last value posted wins) in one transaction. False, with nothing
    // written, when one of them names a version other than the statistic's current one.
    bool updateStatistics(const std::string& playerId, const std::vector<StatisticValue>& values);
    // The current version's rows from `start` (0 is the top), highest value first; equal
    // values in the order they were reached. Costs more the deeper it starts.
    std::vector<BoardRow> leaderboard(const std::string& statistic, int32_t start, int32_t maxRows);
    // The rows that come after `after`, in the same order: any page costs what the first
    // does (the index is walked from the cursor, not counted from the top).
    std::vector<BoardRow> leaderboardAfter(const std::string& statistic, const BoardCursor& after,
                                           int32_t maxRows);

  private:
    struct PendingWrite;
    std::optional<int64_t> accountRow(Db& db, const std::string& playerId);
    int32_t currentVersion(Db& db, const std::string& name);
    // Runs `write` in the next group commit; its result once that is on disk. A write
    // that returns false or throws is undone alone, the others of its group stay.
    bool groupWrite(std::function<bool()> write);
    bool writeUserData(const std::string& playerId, const Entries& entries, size_t maxKeys,
                       int64_t now);
    bool writeStatistics(const std::string& playerId, const std::vector<StatisticValue>& values);
    void commitGroup(const std::vector<PendingWrite*>& group);
    // Runs `read` on a reading connection in one read transaction (or, for a database in
    // memory, on the writer's under its lock).
    void read(const std::function<void(Db&)>& read);
    std::vector<BoardRow> boardRows(Statement& q);
    std::vector<BoardRow> boardPage(Db& db, const std::string& statistic, const char* pick,
                                    const std::function<void(Statement&)>& bind);

    std::mutex mutex_;  // the writing connection
    Db db_;
    std::string file_;

    std::mutex groupMutex_;
    std::condition_variable groupDone_;
    std::deque<PendingWrite*> pending_;
    bool committing_ = false;

    std::mutex readersMutex_;
    std::condition_variable readerFree_;
    std::vector<std::unique_ptr<Db>> readers_;  // idle reading connections
    size_t readersMade_ = 0;
};

}  // namespace services::backend
