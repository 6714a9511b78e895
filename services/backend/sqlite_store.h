#pragma once
// The back-end's storage in one SQLite file: the embedded default and a single server.
// Safe to call from several threads. Writes go through one connection under one lock;
// saves and statistics from many players at once are committed together (one sync to disk
// for the lot, each answered only once it is on disk). Reads of the leaderboard and of a
// player's data use their own connections, so they never wait for writers nor writers for
// them. Throws DbError when the file can't be used.
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "services/backend/sqlite_db.h"
#include "services/backend/store.h"
#include "services/backend/write_groups.h"

namespace services::backend {

class SqliteStore final : public Store {
  public:
    // ":memory:" keeps everything in memory (tests).
    explicit SqliteStore(const std::string& file);

    std::optional<LoginOutcome> login(IdKind kind, const std::string& externalId, bool create,
                                      int64_t now, const std::string& deviceModel = {},
                                      const std::string& os = {}) override;
    void setDisplayName(const std::string& playerId, const std::string& name) override;
    std::optional<std::string> displayName(const std::string& playerId) override;
    Entries userData(const std::string& playerId) override;
    bool updateUserData(const std::string& playerId, const Entries& entries, size_t maxKeys,
                        int64_t now) override;
    int32_t statisticVersion(const std::string& name) override;
    int32_t startNewStatisticVersion(const std::string& name) override;
    bool updateStatistics(const std::string& playerId,
                          const std::vector<StatisticValue>& values) override;
    std::vector<BoardRow> leaderboard(const std::string& statistic, int32_t start,
                                      int32_t maxRows) override;
    std::vector<BoardRow> leaderboardAfter(const std::string& statistic, const BoardCursor& after,
                                           int32_t maxRows) override;
    void addSession(const SessionRecord& s, size_t perPlayer) override;
    std::optional<SessionRecord> session(const std::string& sessionId) override;
    bool rotateSession(const std::string& sessionId, const std::string& oldHash,
                       const std::string& newHash, int64_t newExpiresAt, int64_t now) override;
    void revokeSession(const std::string& sessionId) override;
    bool healthy() override;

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
    void commitGroup(const std::vector<PendingWrite*>& group) noexcept;
    // Runs `read` on a reading connection in one read transaction (or, for a database in
    // memory, on the writer's under its lock).
    void read(const std::function<void(Db&)>& read);
    std::vector<BoardRow> boardRows(Statement& q);
    std::vector<BoardRow> boardPage(Db& db, const std::string& statistic, const char* pick,
                                    const std::function<void(Statement&)>& bind);

    std::mutex mutex_;  // the writing connection
    Db db_;
    std::string file_;

    // One committer: the file has one writer.
    WriteGroups<PendingWrite> groups_;

    std::mutex readersMutex_;
    std::condition_variable readerFree_;
    std::vector<std::unique_ptr<Db>> readers_;  // idle reading connections
    size_t readersMade_ = 0;
};

}  // namespace services::backend
