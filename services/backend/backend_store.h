#pragma once
// The back-end's storage in one SQLite file: accounts and the logins linked to them,
// display names, per-player key/value data, and statistics by version for leaderboards.
// Safe to call from several threads (one connection, one lock). Throws DbError when the
// file can't be used.
#include <cstdint>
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
    // values in the order they were reached.
    std::vector<BoardRow> leaderboard(const std::string& statistic, int32_t start, int32_t maxRows);

  private:
    std::optional<int64_t> accountRow(const std::string& playerId);
    int32_t currentVersion(const std::string& name);

    std::mutex mutex_;
    Db db_;
};

}  // namespace services::backend
