/*
 * Keeps accounts, logins, players' data, leaderboards and sessions in one SQLite file. Writes
 * share the connection db_ under mutex_: some take the lock themselves, while others go through
 * groupWrite, and commitGroup runs those in a shared transaction with a savepoint for each. Most
 * reads go through read, which lends out a pooled read-only connection for one snapshot. A
 * function given to groupWrite must neither lock mutex_ nor begin a transaction, because
 * commitGroup already holds both; it returns false to have its own changes undone.
 */
#include "services/backend/sqlite_store.h"

#include <algorithm>
#include <cctype>

#include "services/backend/secure_random.h"

namespace services::backend {

namespace {

// 1: accounts, logins, user data, statistics. 2: sessions.
constexpr int kSchemaVersion = 2;
// Read-only connections open at once; a fifth concurrent read waits for one to come back.
constexpr size_t kMaxReaders = 4;
constexpr size_t kMaxGroup = 256;  // writes committed together at most

// Everything is IF NOT EXISTS because the constructor runs this on each open. In `statistics`,
// `seq` is the order in which values were reached, handed out from next_seq, one counter per
// statistic name. The index has the board's own order, highest value first and then lowest seq, so
// a page can be read off it without sorting.
const char* kSchema = R"SQL(
CREATE TABLE IF NOT EXISTS accounts (
    id INTEGER PRIMARY KEY,
    player_id TEXT NOT NULL UNIQUE,
    origination INTEGER NOT NULL,
    display_name TEXT,
    created_at INTEGER NOT NULL,
    last_login INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS logins (
    kind INTEGER NOT NULL,
    external_id TEXT NOT NULL,
    account INTEGER NOT NULL REFERENCES accounts(id),
    device_model TEXT,
    os TEXT,
    PRIMARY KEY (kind, external_id)
);
CREATE TABLE IF NOT EXISTS user_data (
    account INTEGER NOT NULL REFERENCES accounts(id),
    key TEXT NOT NULL,
    value TEXT NOT NULL,
    updated_at INTEGER NOT NULL,
    PRIMARY KEY (account, key)
);
CREATE TABLE IF NOT EXISTS statistic_versions (
    name TEXT PRIMARY KEY,
    version INTEGER NOT NULL,
    next_seq INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS statistics (
    account INTEGER NOT NULL REFERENCES accounts(id),
    name TEXT NOT NULL,
    version INTEGER NOT NULL,
    value INTEGER NOT NULL,
    seq INTEGER NOT NULL,
    PRIMARY KEY (account, name, version)
);
CREATE INDEX IF NOT EXISTS statistics_board ON statistics (name, version, value DESC, seq);
)SQL";

// Added by schema 2; a file of schema 1 gains it when it is opened.
const char* kSessions = R"SQL(
CREATE TABLE IF NOT EXISTS sessions (
    id INTEGER PRIMARY KEY,
    session_id TEXT NOT NULL UNIQUE,
    player_id TEXT NOT NULL REFERENCES accounts(player_id),
    refresh_hash TEXT NOT NULL,
    expires_at INTEGER NOT NULL,
    revoked INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS sessions_player ON sessions (player_id, revoked, id);
)SQL";

}  // namespace

// Lives on the stack of the caller in groupWrite, while commitGroup fills in the result or the
// error through a pointer. The caller's frame must therefore outlast the group.
struct SqliteStore::PendingWrite {
    std::function<bool()> write;
    bool done = false;
    bool result = false;
    std::exception_ptr error;
};

SqliteStore::SqliteStore(const std::string& file) : db_(file), file_(file), groups_(1, kMaxGroup) {
    // WAL keeps readers off writers' backs; FULL makes every answered write survive a crash
    // or a power cut.
    db_.exec("PRAGMA journal_mode=WAL");
    db_.exec("PRAGMA synchronous=FULL");
    // SQLite leaves foreign keys off unless each connection asks for them, and ignores the request
    // inside a transaction, so this comes before the one below.
    db_.exec("PRAGMA foreign_keys=ON");
    Statement version(db_, "PRAGMA user_version");
    version.step();
    int64_t found = version.integer(0);
    // A new file reports 0 and gets every table; schema 1 gains the sessions; both end at 2. A
    // file at 3 is refused before its tables are touched.
    if (found > kSchemaVersion)
        throw DbError("the database " + file + " was made by a newer server (schema " +
                      std::to_string(found) + ")");
    // The tables and the version number change together, so a crash in between can't leave a file
    // whose number doesn't match its tables.
    Transaction t(db_);
    db_.exec(kSchema);
    db_.exec(kSessions);
    db_.exec(("PRAGMA user_version=" + std::to_string(kSchemaVersion)).c_str());
    t.commit();
}

// Runs the callback on a connection that nobody else uses meanwhile. With a file this takes no
// write lock, so reads go on while a group commits; in memory it shares db_ and must take mutex_,
// which the callback may not lock again.
void SqliteStore::read(const std::function<void(Db&)>& read) {
    if (file_ == ":memory:") {
        // Another connection would see another, empty database.
        std::lock_guard<std::mutex> lock(mutex_);
        read(db_);
        return;
    }
    std::unique_ptr<Db> reader;
    {
        std::unique_lock<std::mutex> lock(readersMutex_);
        // Goes on when a connection is idle or when another may still be opened.
        readerFree_.wait(lock, [&] { return !readers_.empty() || readersMade_ < kMaxReaders; });
        if (!readers_.empty()) {
            reader = std::move(readers_.back());
            readers_.pop_back();
        } else {
            // The place is claimed under the lock, but the connection is opened after it is
            // released, so a slow open holds up nobody else. `reader` stays null until then.
            ++readersMade_;
        }
    }
    // Back to the pool however the read ends; a connection that failed to open is not.
    struct Return {
        SqliteStore& store;
        std::unique_ptr<Db>& reader;
        // Runs after the COMMIT or ROLLBACK below, so a connection normally returns to the pool
        // outside any transaction. If opening threw, `reader` is still null and the claimed place
        // is given up, so that another caller may try.
        ~Return() {
            std::lock_guard<std::mutex> lock(store.readersMutex_);
            if (reader)
                store.readers_.push_back(std::move(reader));
            else
                --store.readersMade_;
            store.readerFree_.notify_one();
        }
    } giveBack{*this, reader};
    if (!reader) reader = std::make_unique<Db>(file_, true);
    // One snapshot for the whole read: a page and the version it belongs to agree.
    reader->exec("BEGIN");
    // BEGIN alone reads nothing: the snapshot is fixed by the callback's first query. If the
    // callback throws, the rollback matters for the next borrower, whose BEGIN would fail inside a
    // transaction left open.
    try {
        read(*reader);
    } catch (...) {
        reader->exec("ROLLBACK");
        throw;
    }
    reader->exec("COMMIT");
}

// Hands the write over to be committed with others and waits for its outcome. An exception thrown
// by the write, or by the group's commit, is stored and thrown again here, on the thread that
// asked. Because of the wait, callers may capture their arguments by reference.
bool SqliteStore::groupWrite(std::function<bool()> write) {
    PendingWrite mine{std::move(write)};
    groups_.join(mine, [this](const std::vector<PendingWrite*>& group) { commitGroup(group); });
    if (mine.error) std::rethrow_exception(mine.error);
    return mine.result;
}

// Nothing may escape, since the group's writes belong to different callers: each outcome goes into
// its PendingWrite. The single commit at the end means one sync to disk serves up to 256 writes.
void SqliteStore::commitGroup(const std::vector<PendingWrite*>& group) noexcept {
    std::lock_guard<std::mutex> lock(mutex_);
    try {
        Transaction t(db_);
        for (PendingWrite* w : group) {
            // The savepoint confines a failure to its own write: if the second of three returns
            // false or throws, the first and third are still committed.
            db_.exec("SAVEPOINT one_write");
            try {
                w->result = w->write();
            } catch (...) {
                w->error = std::current_exception();
                w->result = false;
            }
            // ROLLBACK TO undoes the changes but leaves the savepoint open, so the RELEASE is
            // needed either way. If an error such as a full disk has already ended the whole
            // transaction, this throws and the outer catch fails the group.
            if (!w->result) db_.exec("ROLLBACK TO one_write");
            db_.exec("RELEASE one_write");
        }
        t.commit();
    } catch (...) {
        // Nothing of the group is on disk: every write in it fails.
        for (PendingWrite* w : group) {
            w->result = false;
            // A write that failed by itself keeps its own error; the others, even those that had
            // succeeded, get the one that stopped the group.
            if (!w->error) w->error = std::current_exception();
        }
    }
}

std::optional<int64_t> SqliteStore::accountRow(Db& db, const std::string& playerId) {
    Statement q(db, "SELECT id FROM accounts WHERE player_id = ?1");
    q.bind(1, playerId);
    if (!q.step()) return std::nullopt;
    return q.integer(0);
}

// Finds the account behind an outside identity or, with `create`, makes one. The lookup and the
// inserts share one lock and one transaction, so two first logins with the same identity can't
// make two accounts, and no account is left without its login.
std::optional<LoginOutcome> SqliteStore::login(IdKind kind, const std::string& externalId,
                                               bool create, int64_t now,
                                               const std::string& deviceModel,
                                               const std::string& os) {
    std::lock_guard<std::mutex> lock(mutex_);
    Transaction t(db_);
    Statement find(db_,
                   "SELECT a.id, a.player_id FROM logins l JOIN accounts a ON a.id = l.account "
                   "WHERE l.kind = ?1 AND l.external_id = ?2");
    find.bind(1, static_cast<int64_t>(kind)).bind(2, externalId);
    if (find.step()) {
        LoginOutcome out{find.text(1), false};
        int64_t account = find.integer(0);
        Statement touch(db_, "UPDATE accounts SET last_login = ?1 WHERE id = ?2");
        touch.bind(1, now).bind(2, account).run();
        // Only Android logins keep a model and system, refreshed at each login; for the other
        // kinds the two arguments are ignored and the columns stay NULL.
        if (kind == IdKind::AndroidDevice) {
            Statement device(db_,
                             "UPDATE logins SET device_model = ?1, os = ?2 "
                             "WHERE kind = ?3 AND external_id = ?4");
            device.bind(1, deviceModel).bind(2, os).bind(3, static_cast<int64_t>(kind));
            device.bind(4, externalId).run();
        }
        t.commit();
        return out;
    }
    // Leaving without commit rolls back, which loses nothing: only a lookup has run.
    if (!create) return std::nullopt;

    LoginOrigination origination = kind == IdKind::CustomId        ? LoginOrigination::CustomId
                                   : kind == IdKind::AndroidDevice ? LoginOrigination::Android
                                                                   : LoginOrigination::GameCenter;
    // 64 random bits: a clash is all but impossible, and the UNIQUE rule catches it anyway.
    std::string playerId;
    // Eight random bytes give 16 hex digits, put in upper case. Attempts count from 0, so the
    // tenth clash in a row throws.
    for (int attempt = 0;; ++attempt) {
        playerId = randomHex(8);
        std::transform(playerId.begin(), playerId.end(), playerId.begin(),
                       [](char c) { return static_cast<char>(std::toupper(c)); });
        if (!accountRow(db_, playerId)) break;
        if (attempt > 8) throw DbError("can't find a free player id");
    }
    Statement add(db_,
                  "INSERT INTO accounts (player_id, origination, created_at, last_login) "
                  "VALUES (?1, ?2, ?3, ?3)");
    add.bind(1, playerId).bind(2, static_cast<int64_t>(origination)).bind(3, now).run();
    // Must be read before the next INSERT, which would replace it; the lock keeps other writers
    // off this connection in between.
    int64_t account = db_.lastInsertRowId();
    Statement link(db_,
                   "INSERT INTO logins (kind, external_id, account, device_model, os) "
                   "VALUES (?1, ?2, ?3, ?4, ?5)");
    link.bind(1, static_cast<int64_t>(kind)).bind(2, externalId).bind(3, account);
    if (kind == IdKind::AndroidDevice)
        link.bind(4, deviceModel).bind(5, os);
    else
        link.bindNull(4).bindNull(5);
    link.run();
    t.commit();
    return LoginOutcome{playerId, true};
}

// An unknown player matches no row, and the caller isn't told. With no explicit transaction, the
// single UPDATE commits by itself.
void SqliteStore::setDisplayName(const std::string& playerId, const std::string& name) {
    std::lock_guard<std::mutex> lock(mutex_);
    Statement q(db_, "UPDATE accounts SET display_name = ?1 WHERE player_id = ?2");
    q.bind(1, name).bind(2, playerId).run();
}

// Empty both for an unknown player and for one who has no name yet.
std::optional<std::string> SqliteStore::displayName(const std::string& playerId) {
    std::lock_guard<std::mutex> lock(mutex_);
    Statement q(db_, "SELECT display_name FROM accounts WHERE player_id = ?1");
    q.bind(1, playerId);
    if (!q.step()) return std::nullopt;
    return q.optionalText(0);
}

// Pairs come sorted by key; an unknown player and one without data both give an empty list.
Entries SqliteStore::userData(const std::string& playerId) {
    Entries out;
    read([&](Db& db) {
        Statement q(db,
                    "SELECT d.key, d.value FROM user_data d JOIN accounts a ON a.id = d.account "
                    "WHERE a.player_id = ?1 ORDER BY d.key");
        q.bind(1, playerId);
        while (q.step())
            out.emplace_back(q.text(0), q.text(1));
    });
    return out;
}

bool SqliteStore::updateUserData(const std::string& playerId, const Entries& entries,
                                 size_t maxKeys, int64_t now) {
    return groupWrite([&] { return writeUserData(playerId, entries, maxKeys, now); });
}

// Runs inside commitGroup's savepoint. Keys not in `entries` stay as they are, and a key given
// twice ends with its later value.
bool SqliteStore::writeUserData(const std::string& playerId, const Entries& entries, size_t maxKeys,
                                int64_t now) {
    auto account = accountRow(db_, playerId);
    if (!account) return false;
    Statement put(db_,
                  "INSERT INTO user_data (account, key, value, updated_at) VALUES (?1, ?2, ?3, ?4) "
                  "ON CONFLICT (account, key) DO UPDATE SET value = excluded.value, "
                  "updated_at = excluded.updated_at");
    for (const auto& [key, value] : entries) {
        // SQLite refuses new bindings on a statement that has been stepped and not reset.
        put.reset();
        put.bind(1, *account).bind(2, key).bind(3, value).bind(4, now).run();
    }
    // Counted after writing, so that overwritten keys aren't counted twice. With 9 keys stored and
    // a limit of 10, one known and one new key make 10 and pass; two new ones make 11, and the
    // whole update is undone.
    Statement count(db_, "SELECT COUNT(*) FROM user_data WHERE account = ?1");
    count.bind(1, *account);
    count.step();
    return static_cast<size_t>(count.integer(0)) <= maxKeys;  // false: undone
}

// A statistic without a row is at version 0, the same number writeStatistics gives the row when it
// creates one.
int32_t SqliteStore::currentVersion(Db& db, const std::string& name) {
    Statement q(db, "SELECT version FROM statistic_versions WHERE name = ?1");
    q.bind(1, name);
    return q.step() ? static_cast<int32_t>(q.integer(0)) : 0;
}

int32_t SqliteStore::statisticVersion(const std::string& name) {
    int32_t version = 0;
    read([&](Db& db) { version = currentVersion(db, name); });
    return version;
}

// Moves the board on without deleting anything: old values keep their version number, and
// boardPage reads only the current one. A name without a row was at 0 by implication, so it is
// inserted at 1; after that 1 becomes 2, and next_seq carries on.
int32_t SqliteStore::startNewStatisticVersion(const std::string& name) {
    std::lock_guard<std::mutex> lock(mutex_);
    Transaction t(db_);
    Statement q(db_,
                "INSERT INTO statistic_versions (name, version, next_seq) VALUES (?1, 1, 1) "
                "ON CONFLICT (name) DO UPDATE SET version = version + 1 RETURNING version");
    q.bind(1, name);
    q.step();
    auto version = static_cast<int32_t>(q.integer(0));
    // A writing statement that is still in progress would make the COMMIT fail; the reset ends it.
    q.reset();
    t.commit();
    return version;
}

bool SqliteStore::updateStatistics(const std::string& playerId,
                                   const std::vector<StatisticValue>& values) {
    return groupWrite([&] { return writeStatistics(playerId, values); });
}

// All or nothing: an unknown player, or a version that is no longer current, returns false, and
// commitGroup then undoes the values already written from the same list. A value without a version
// goes to the current one.
bool SqliteStore::writeStatistics(const std::string& playerId,
                                  const std::vector<StatisticValue>& values) {
    auto account = accountRow(db_, playerId);
    if (!account) return false;
    for (const StatisticValue& v : values) {
        int32_t version = currentVersion(db_, v.name);
        if (v.version && *v.version != version) return false;  // undone
        // The order in which values were reached breaks ties: a value that doesn't change
        // keeps its place.
        Statement same(db_,
                       "SELECT value FROM statistics WHERE account = ?1 AND name = ?2 "
                       "AND version = ?3");
        same.bind(1, *account).bind(2, v.name).bind(3, int64_t{version});
        if (same.step() && same.integer(0) == v.value) continue;
        // Takes the next number in one statement. A new name is stored with next_seq 2 and gets 1;
        // the next change stores 3 and gets 2. A row made by startNewStatisticVersion starts at 1
        // and so also hands out 1 first.
        Statement seq(db_,
                      "INSERT INTO statistic_versions (name, version, next_seq) VALUES (?1, 0, 2) "
                      "ON CONFLICT (name) DO UPDATE SET next_seq = next_seq + 1 "
                      "RETURNING next_seq - 1");
        seq.bind(1, v.name);
        seq.step();
        int64_t order = seq.integer(0);
        seq.reset();
        // One row per player, name and version: the latest value replaces the earlier one even
        // when it is lower, and takes the new place among ties.
        Statement put(db_,
                      "INSERT INTO statistics (account, name, version, value, seq) "
                      "VALUES (?1, ?2, ?3, ?4, ?5) ON CONFLICT (account, name, version) "
                      "DO UPDATE SET value = excluded.value, seq = excluded.seq");
        put.bind(1, *account).bind(2, v.name).bind(3, int64_t{version});
        put.bind(4, int64_t{v.value}).bind(5, order).run();
    }
    return true;
}

// Reads columns by position, so it must match the SELECT list in boardPage.
std::vector<BoardRow> SqliteStore::boardRows(Statement& q) {
    std::vector<BoardRow> rows;
    while (q.step()) {
        BoardRow r;
        r.displayName = q.optionalText(0);
        r.playerId = q.text(1);
        r.value = static_cast<int32_t>(q.integer(2));
        int64_t o = q.integer(3);
        // A stored number outside 1 to 3 becomes Unknown instead of being cast to an enum value
        // with no name.
        r.origination =
            o >= 1 && o <= 3 ? static_cast<LoginOrigination>(o) : LoginOrigination::Unknown;
        r.entryOrder = q.integer(4);
        rows.push_back(std::move(r));
    }
    return rows;
}

// The board's rows that `pick` chooses (a condition, order and limit on the board's index,
// its placeholders from ?3 on) in the current version of the statistic. The page is picked
// on the index alone; only its rows are joined to their accounts.
std::vector<BoardRow> SqliteStore::boardPage(Db& db, const std::string& statistic, const char* pick,
                                             const std::function<void(Statement&)>& bind) {
    // `pick` becomes part of the SQL, so it must be fixed text, with its values passed through
    // `bind`. The outer ORDER BY repeats the board's order because a join needn't keep that of its
    // subquery.
    std::string sql = std::string(
                          "SELECT a.display_name, a.player_id, s.value, a.origination, s.seq FROM "
                          "(SELECT account, value, seq FROM statistics "
                          "WHERE name = ?1 AND version = ?2 ") +
                      pick +
                      ") s JOIN accounts a ON a.id = s.account ORDER BY s.value DESC, s.seq ASC";
    Statement q(db, sql.c_str());
    q.bind(1, statistic).bind(2, int64_t{currentVersion(db, statistic)});
    bind(q);
    return boardRows(q);
}

// OFFSET steps over `start` rows one by one, so later pages cost more; leaderboardAfter starts
// from a row instead.
std::vector<BoardRow> SqliteStore::leaderboard(const std::string& statistic, int32_t start,
                                               int32_t maxRows) {
    std::vector<BoardRow> rows;
    read([&](Db& db) {
        rows =
            boardPage(db, statistic, "ORDER BY value DESC, seq ASC LIMIT ?3 OFFSET ?4",
                      [&](Statement& q) { q.bind(3, int64_t{maxRows}).bind(4, int64_t{start}); });
    });
    return rows;
}

std::vector<BoardRow> SqliteStore::leaderboardAfter(const std::string& statistic,
                                                    const BoardCursor& after, int32_t maxRows) {
    std::vector<BoardRow> rows;
    read([&](Db& db) {
        // Two walks of the index from the cursor: the rest of its value's ties, then the
        // values below it.
        rows = boardPage(db, statistic, "AND value = ?3 AND seq > ?4 ORDER BY seq ASC LIMIT ?5",
                         [&](Statement& q) {
                             q.bind(3, int64_t{after.value}).bind(4, after.entryOrder);
                             q.bind(5, int64_t{maxRows});
                         });
        // Take a board of value/seq pairs 50/3, 50/7, 40/2 and 30/5, a cursor at 50/3 and two rows
        // wanted. The first walk finds 50/7, one row is left to fetch, and the second walk adds
        // 40/2. Appending keeps the board's order, since ties come before lower values.
        auto left = static_cast<int64_t>(maxRows) - static_cast<int64_t>(rows.size());
        if (left <= 0) return;
        auto below =
            boardPage(db, statistic, "AND value < ?3 ORDER BY value DESC, seq ASC LIMIT ?4",
                      [&](Statement& q) { q.bind(3, int64_t{after.value}).bind(4, left); });
        rows.insert(rows.end(), below.begin(), below.end());
    });
    return rows;
}

void SqliteStore::addSession(const SessionRecord& s, size_t perPlayer) {
    // At least 1, or the session being added would itself be revoked below.
    auto keep = static_cast<int64_t>(std::max<size_t>(perPlayer, 1));
    groupWrite([&] {
        Statement add(db_,
                      "INSERT INTO sessions (session_id, player_id, refresh_hash, expires_at, "
                      "revoked) VALUES (?1, ?2, ?3, ?4, ?5)");
        add.bind(1, s.sessionId).bind(2, s.playerId).bind(3, s.refreshHash);
        add.bind(4, s.expiresAt).bind(5, int64_t{s.revoked}).run();
        // Ids grow with every row, so the highest are the newest.
        Statement revoke(db_,
                         "UPDATE sessions SET revoked = 1 WHERE player_id = ?1 AND revoked = 0 "
                         "AND id NOT IN (SELECT id FROM sessions WHERE player_id = ?1 AND "
                         "revoked = 0 ORDER BY id DESC LIMIT ?2)");
        revoke.bind(1, s.playerId).bind(2, keep).run();
        // Comes after the revoking, so sessions just revoked are counted too. With a limit of 8, a
        // player has at most 8 open and 8 revoked rows afterwards.
        Statement drop(db_,
                       "DELETE FROM sessions WHERE player_id = ?1 AND revoked = 1 "
                       "AND id NOT IN (SELECT id FROM sessions WHERE player_id = ?1 AND "
                       "revoked = 1 ORDER BY id DESC LIMIT ?2)");
        drop.bind(1, s.playerId).bind(2, keep).run();
        return true;
    });
}

// Returns the row as stored, even when revoked or expired; the caller must look at both fields.
std::optional<SessionRecord> SqliteStore::session(const std::string& sessionId) {
    std::optional<SessionRecord> out;
    read([&](Db& db) {
        Statement q(db,
                    "SELECT player_id, refresh_hash, expires_at, revoked FROM sessions "
                    "WHERE session_id = ?1");
        q.bind(1, sessionId);
        if (q.step())
            out = SessionRecord{sessionId, q.text(0), q.text(1), q.integer(2), q.integer(3) != 0};
    });
    return out;
}

// Swaps the hash only if the old one is still in place. Of two calls with the same old hash, the
// first succeeds and the second, finding the new hash, returns false. So do an unknown, revoked or
// expired session; one that expires at 1000 is already expired when `now` is 1000.
bool SqliteStore::rotateSession(const std::string& sessionId, const std::string& oldHash,
                                const std::string& newHash, int64_t newExpiresAt, int64_t now) {
    return groupWrite([&] {
        Statement swap(db_,
                       "UPDATE sessions SET refresh_hash = ?3, expires_at = ?4 "
                       "WHERE session_id = ?1 AND refresh_hash = ?2 AND revoked = 0 "
                       "AND expires_at > ?5");
        swap.bind(1, sessionId).bind(2, oldHash).bind(3, newHash).bind(4, newExpiresAt);
        swap.bind(5, now).run();
        // Read before the DELETE, which would replace the count.
        if (db_.changes() != 1) return false;
        // Clears out the same player's expired sessions, revoked or not. The one just renewed
        // stays as long as its new expiry is later than `now`.
        Statement drop(db_,
                       "DELETE FROM sessions WHERE expires_at <= ?2 AND player_id = "
                       "(SELECT player_id FROM sessions WHERE session_id = ?1)");
        drop.bind(1, sessionId).bind(2, now).run();
        return true;
    });
}

// The row stays, marked, so session can still find it until a later addSession or rotateSession
// for the player removes it. An unknown id changes nothing.
void SqliteStore::revokeSession(const std::string& sessionId) {
    groupWrite([&] {
        Statement q(db_, "UPDATE sessions SET revoked = 1 WHERE session_id = ?1");
        q.bind(1, sessionId).run();
        return true;
    });
}

// Goes through read, so it also tests that a connection can be had: it waits if all readers are
// busy, and a failed open counts as unhealthy.
bool SqliteStore::healthy() {
    try {
        bool answered = false;
        read([&](Db& db) {
            Statement q(db, "SELECT 1");
            answered = q.step() && q.integer(0) == 1;
        });
        return answered;
    } catch (const DbError&) {
        return false;
    }
}

}  // namespace services::backend
