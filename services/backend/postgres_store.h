#pragma once
// The back-end's storage in a PostgreSQL database that several server instances share.
// Each call runs on a connection of a pool, in a transaction of its own, committed (and on
// the server's disk: synchronous_commit on) before it answers. The schema is made or brought
// up to date on first start, under an advisory lock, so instances starting at once agree;
// a database made by a newer server is refused.
//
// Writers of one player's data take that player's account row (so the key cap holds with
// two writers at once); statistic updates take a shared advisory lock on the statistic and a
// new version an exclusive one (so no update lands in a version that has ended, and updates
// never wait for one another); entry order comes from a sequence, not a counter row.
//
// Saves and statistic updates from many callers at once are committed together: a few
// groups at a time, each one call of a server-side function over arrays of writes (one
// round trip, one commit), each caller answered once its group is committed. A group takes
// its rows in player order, so two groups never wait on each other in a circle; a write
// refused by a rule (the key cap, an ended version) is refused alone, and a group that fails
// is run again one write at a time, so one bad write fails alone.
#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <string>

#include "services/backend/pg_db.h"
#include "services/backend/store.h"
#include "services/backend/write_groups.h"

namespace services::backend {

class PostgresStore final : public Store {
  public:
    // Throws DbError when the database can't be reached or was made by a newer server.
    // Up to `committers` groups of writes are committed at once, each on a connection of
    // the pool.
    explicit PostgresStore(const std::string& url, size_t connections = 16, size_t committers = 4);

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

    // Saves and statistic updates committed so far and the commits that took them; writes
    // queued now, and groups being committed.
    struct GroupCounts {
        uint64_t writes = 0, commits = 0;
        size_t waiting = 0, committing = 0;
    };
    GroupCounts groupCounts() {
        return {writes_.load(), commits_.load(), groups_.waiting(), groups_.committing()};
    }

  private:
    struct PendingWrite;
    bool groupWrite(PendingWrite& w);
    void commitGroup(const std::vector<PendingWrite*>& group) noexcept;
    void commitOn(PgConnection& c, const std::vector<PendingWrite*>& group);
    bool writeAlone(PgConnection& c, const PendingWrite& w);
    void migrate(PgConnection& c);
    std::string maskedUrl() const;
    std::optional<LoginOutcome> findLogin(PgConnection& c, IdKind kind,
                                          const std::string& externalId, int64_t now,
                                          const std::string& deviceModel, const std::string& os);

    PgPool pool_;
    WriteGroups<PendingWrite> groups_;
    std::atomic<uint64_t> writes_{0}, commits_{0};
    // Health has a connection of its own: a busy pool must not make a live server look dead.
    std::mutex healthMutex_;
    std::unique_ptr<PgConnection> health_;
};

}  // namespace services::backend
