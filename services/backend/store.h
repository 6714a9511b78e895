#pragma once
// The back-end's storage as the calls see it: accounts and the logins linked to them,
// display names, per-player key/value data, statistics by version for leaderboards, and
// login sessions. Two databases hold it (sqlite_store.h, postgres_store.h); makeStore
// (store_factory.h) picks one from a URL. Every call is safe from several threads at once
// and throws DbError when the database can't be used.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "services/backend/backend_client.h"
#include "services/backend/db_error.h"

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

struct SessionRecord {
    std::string sessionId;  // random, public (hex)
    std::string playerId;
    std::string refreshHash;  // SHA-256 (hex) of the refresh token's secret; never the secret
    int64_t expiresAt = 0;    // seconds since the epoch: the refresh token's end
    bool revoked = false;
};

class Store {
  public:
    virtual ~Store() = default;

    // The account linked to this id; created (with the login's kind as its origination)
    // when there is none and `create` is set. Nothing when there is none and it is not.
    // Logins that create the same account at once get one account.
    virtual std::optional<LoginOutcome> login(IdKind kind, const std::string& externalId,
                                              bool create, int64_t now,
                                              const std::string& deviceModel = {},
                                              const std::string& os = {}) = 0;

    virtual void setDisplayName(const std::string& playerId, const std::string& name) = 0;
    virtual std::optional<std::string> displayName(const std::string& playerId) = 0;

    // Every entry of the player's data, by key.
    virtual Entries userData(const std::string& playerId) = 0;
    // Writes the entries (replacing those of the same keys) in one transaction. False, with
    // nothing written, when the player would then hold more than `maxKeys` keys (also when
    // two writers race for the last keys) or there is no such player.
    virtual bool updateUserData(const std::string& playerId, const Entries& entries, size_t maxKeys,
                                int64_t now) = 0;

    virtual int32_t statisticVersion(const std::string& name) = 0;
    // Ends the statistic's current version: its leaderboard starts empty again.
    virtual int32_t startNewStatisticVersion(const std::string& name) = 0;
    // Sets every value (the last value posted wins) in one transaction. False, with nothing
    // written, when one of them names a version other than the statistic's current one.
    virtual bool updateStatistics(const std::string& playerId,
                                  const std::vector<StatisticValue>& values) = 0;
    // The current version's rows from `start` (0 is the top), highest value first; equal
    // values in the order they were reached. Costs more the deeper it starts.
    virtual std::vector<BoardRow> leaderboard(const std::string& statistic, int32_t start,
                                              int32_t maxRows) = 0;
    // The rows that come after `after`, in the same order: any page costs what the first
    // does (the index is walked from the cursor, not counted from the top).
    virtual std::vector<BoardRow> leaderboardAfter(const std::string& statistic,
                                                   const BoardCursor& after, int32_t maxRows) = 0;

    // Stores a new session. A player keeps at most `perPlayer` live sessions: the oldest
    // beyond that are revoked (so logins in a loop can't grow the table without bound), and
    // of the player's revoked rows only the newest `perPlayer` are kept (a reused refresh
    // token of a recently revoked session is still recognised as such). The store is not
    // told the time here; rotateSession, which is, deletes the player's expired rows.
    virtual void addSession(const SessionRecord& s, size_t perPlayer) = 0;
    virtual std::optional<SessionRecord> session(const std::string& sessionId) = 0;
    // Replaces the refresh hash and expiry only if the session is live and holds `oldHash`
    // (compare-and-set: a refresh token works once). False otherwise.
    virtual bool rotateSession(const std::string& sessionId, const std::string& oldHash,
                               const std::string& newHash, int64_t newExpiresAt, int64_t now) = 0;
    virtual void revokeSession(const std::string& sessionId) = 0;
    // The database answers a trivial query now.
    virtual bool healthy() = 0;
};

}  // namespace services::backend
