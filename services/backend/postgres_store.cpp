#include "services/backend/postgres_store.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <limits>

#include "services/backend/secure_random.h"
#include "services/backend/store_factory.h"

namespace services::backend {

namespace {

// The advisory lock spaces of the store: its schema, and one lock per statistic's versions.
constexpr const char* kMigrationLock = "SELECT pg_advisory_xact_lock(1128351301, 0)";
constexpr const char* kStatisticShared =
    "SELECT pg_advisory_xact_lock_shared(1128351302, hashtext($1))";
constexpr const char* kStatisticExclusive =
    "SELECT pg_advisory_xact_lock(1128351302, hashtext($1))";

// The same tables as the SQLite store's, migration by migration; index i takes a database
// of schema i to schema i + 1. Entry order is a sequence: no row every update waits on.
const char* const kMigrations[] = {
    R"SQL(
CREATE TABLE accounts (
    id bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
    player_id text NOT NULL UNIQUE,
    origination integer NOT NULL,
    display_name text,
    created_at bigint NOT NULL,
    last_login bigint NOT NULL
);
CREATE TABLE logins (
    kind integer NOT NULL,
    external_id text NOT NULL,
    account bigint NOT NULL REFERENCES accounts(id),
    device_model text,
    os text,
    PRIMARY KEY (kind, external_id)
);
CREATE TABLE user_data (
    account bigint NOT NULL REFERENCES accounts(id),
    key text NOT NULL,
    value text NOT NULL,
    updated_at bigint NOT NULL,
    PRIMARY KEY (account, key)
);
CREATE TABLE statistic_versions (
    name text PRIMARY KEY,
    version integer NOT NULL
);
CREATE SEQUENCE statistic_entry_order;
CREATE TABLE statistics (
    account bigint NOT NULL REFERENCES accounts(id),
    name text NOT NULL,
    version integer NOT NULL,
    value integer NOT NULL,
    seq bigint NOT NULL,
    PRIMARY KEY (account, name, version)
);
CREATE INDEX statistics_board ON statistics (name, version, value DESC, seq);
)SQL",
    R"SQL(
CREATE TABLE sessions (
    id bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
    session_id text NOT NULL UNIQUE,
    player_id text NOT NULL REFERENCES accounts(player_id),
    refresh_hash text NOT NULL,
    expires_at bigint NOT NULL,
    revoked boolean NOT NULL
);
CREATE INDEX sessions_player ON sessions (player_id, revoked, id);
)SQL",
    // Each write one call: the server runs its steps, each with a fresh view of what others
    // committed, so a save or an update costs one round trip and one commit. The steps are
    // the ones a transaction of separate statements took, in the same order.
    R"SQL(
CREATE FUNCTION cafe_update_user_data(p_player text, p_keys text[], p_values text[],
                                      p_max_keys bigint, p_now bigint) RETURNS boolean
LANGUAGE plpgsql AS $fn$
DECLARE
    acc bigint;
    total bigint;
BEGIN
    -- The player's row held to the commit: a second writer of the same player waits, then
    -- counts this one's keys too. (NO KEY UPDATE leaves other tables' key checks free.)
    SELECT id INTO acc FROM accounts WHERE player_id = p_player FOR NO KEY UPDATE;
    IF NOT FOUND THEN
        RETURN false;
    END IF;
    SELECT count(*) INTO total FROM (
        SELECT key FROM user_data WHERE account = acc UNION SELECT unnest(p_keys)) k;
    IF total > p_max_keys THEN
        RETURN false;
    END IF;
    -- A key given twice: its last value, as when each was written in turn.
    INSERT INTO user_data (account, key, value, updated_at)
    SELECT DISTINCT ON (k) acc, k, v, p_now
    FROM unnest(p_keys, p_values) WITH ORDINALITY AS e(k, v, i) ORDER BY k, i DESC
    ON CONFLICT (account, key) DO UPDATE SET
        value = excluded.value, updated_at = excluded.updated_at;
    RETURN true;
END
$fn$;

CREATE FUNCTION cafe_update_statistics(p_player text, p_names text[], p_checks integer[],
                                       p_values integer[]) RETURNS boolean
LANGUAGE plpgsql AS $fn$
DECLARE
    acc bigint;
    n text;
    versions integer[] := '{}';
    found_version integer;
BEGIN
    SELECT id INTO acc FROM accounts WHERE player_id = p_player;
    IF NOT FOUND THEN
        RETURN false;
    END IF;
    -- Shared locks in name order: updates never wait for each other, and two updates can't
    -- each hold what the other's new version waits for. A new version takes the lock
    -- exclusively, so the versions read after these stay current to the commit.
    FOR n IN SELECT DISTINCT u COLLATE "C" FROM unnest(p_names) u ORDER BY 1 LOOP
        PERFORM pg_advisory_xact_lock_shared(1128351302, hashtext(n));
    END LOOP;
    -- Every check before any write: a refused update leaves nothing behind.
    FOR i IN 1 .. coalesce(array_length(p_names, 1), 0) LOOP
        SELECT version INTO found_version FROM statistic_versions WHERE name = p_names[i];
        versions[i] := coalesce(found_version, 0);
        IF p_checks[i] IS NOT NULL AND p_checks[i] <> versions[i] THEN
            RETURN false;
        END IF;
    END LOOP;
    FOR i IN 1 .. coalesce(array_length(p_names, 1), 0) LOOP
        -- A value that doesn't change keeps its place among equal ones.
        INSERT INTO statistics (account, name, version, value, seq)
        VALUES (acc, p_names[i], versions[i], p_values[i], nextval('statistic_entry_order'))
        ON CONFLICT (account, name, version) DO UPDATE SET
            value = excluded.value, seq = excluded.seq
        WHERE statistics.value <> excluded.value;
    END LOOP;
    RETURN true;
END
$fn$;
)SQL",
    // Many callers' writes in one call: one round trip and one commit for the lot. Each write
    // is the one-write function's; its answer comes back in the order given. Saves come
    // first, then statistic updates, each in player order, so the rows of two groups are
    // always taken in the same order. Every statistic's shared lock is taken before any row:
    // a new version waiting for them never stands between two groups. Write i's keys (or
    // names) are items first[i] .. first[i] + count[i] - 1 of the item arrays.
    R"SQL(
CREATE FUNCTION cafe_write_batch(
    s_player text[], s_first integer[], s_count integer[], s_max_keys bigint[], s_now bigint[],
    s_keys text[], s_values text[],
    t_player text[], t_first integer[], t_count integer[],
    t_names text[], t_checks integer[], t_values integer[]) RETURNS SETOF boolean
LANGUAGE plpgsql AS $fn$
DECLARE
    n text;
    last integer;
BEGIN
    FOR n IN SELECT DISTINCT u COLLATE "C" FROM unnest(t_names) u ORDER BY 1 LOOP
        PERFORM pg_advisory_xact_lock_shared(1128351302, hashtext(n));
    END LOOP;
    FOR i IN 1 .. coalesce(array_length(s_player, 1), 0) LOOP
        last := s_first[i] + s_count[i] - 1;
        RETURN NEXT cafe_update_user_data(s_player[i], s_keys[s_first[i]:last],
                                          s_values[s_first[i]:last], s_max_keys[i], s_now[i]);
    END LOOP;
    FOR i IN 1 .. coalesce(array_length(t_player, 1), 0) LOOP
        last := t_first[i] + t_count[i] - 1;
        RETURN NEXT cafe_update_statistics(t_player[i], t_names[t_first[i]:last],
                                           t_checks[t_first[i]:last], t_values[t_first[i]:last]);
    END LOOP;
END
$fn$;
)SQL",
};
constexpr int kSchemaVersion = static_cast<int>(std::size(kMigrations));
constexpr size_t kMaxGroup = 64;  // writes committed together at most

constexpr const char* kSaveOne = "SELECT cafe_update_user_data($1, $2::text[], $3::text[], $4, $5)";
constexpr const char* kStatisticsOne =
    "SELECT cafe_update_statistics($1, $2::text[], $3::integer[], $4::integer[])";
constexpr const char* kWriteBatch =
    "SELECT r FROM cafe_write_batch($1::text[], $2::integer[], $3::integer[], $4::bigint[], "
    "$5::bigint[], $6::text[], $7::text[], $8::text[], $9::integer[], $10::integer[], "
    "$11::text[], $12::integer[], $13::integer[]) WITH ORDINALITY AS w(r, i) ORDER BY i";

using TextList = std::vector<std::optional<std::string>>;

int64_t keyCap(size_t maxKeys) {
    return static_cast<int64_t>(std::min<uint64_t>(maxKeys, std::numeric_limits<int64_t>::max()));
}

void addStatistics(const std::vector<StatisticValue>& values, TextList& names, TextList& checks,
                   TextList& numbers) {
    for (const StatisticValue& v : values) {
        names.emplace_back(v.name);
        checks.push_back(v.version ? std::optional(std::to_string(*v.version)) : std::nullopt);
        numbers.emplace_back(std::to_string(v.value));
    }
}

// Runs `work` again, a few times, when PostgreSQL ended its transaction only because of
// others running at once (a deadlock it broke, say). A single statement is a transaction.
template <typename Work>
auto retrying(Work&& work) {
    for (int attempt = 1;; ++attempt) {
        try {
            return work();
        } catch (const PgError& e) {
            if (!e.retryable() || attempt >= 5) throw;
        }
    }
}

// Runs `work` in a transaction, retrying as above.
template <typename Work>
auto inTransaction(PgConnection& c, Work&& work) {
    return retrying([&] {
        PgTransaction t(c);
        return work(t);
    });
}

LoginOrigination originationOf(int64_t o) {
    return o >= 1 && o <= 3 ? static_cast<LoginOrigination>(o) : LoginOrigination::Unknown;
}

std::vector<BoardRow> boardRows(const PgResult& r) {
    std::vector<BoardRow> rows;
    rows.reserve(static_cast<size_t>(r.rows()));
    for (int i = 0; i < r.rows(); ++i) {
        BoardRow row;
        row.displayName = r.optionalText(i, 0);
        row.playerId = r.text(i, 1);
        row.value = static_cast<int32_t>(r.integer(i, 2));
        row.origination = originationOf(r.integer(i, 3));
        row.entryOrder = r.integer(i, 4);
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace

PostgresStore::PostgresStore(const std::string& url, size_t connections, size_t committers)
    : pool_(url, std::max<size_t>(connections, 1)), groups_(committers, kMaxGroup) {
    auto c = pool_.take();
    migrate(*c);
}

void PostgresStore::migrate(PgConnection& c) {
    PgTransaction t(c);
    // Instances starting at once take turns: the first makes the tables, the others find them.
    c.exec(kMigrationLock);
    c.exec("CREATE TABLE IF NOT EXISTS schema_version (version integer NOT NULL)");
    PgResult v = c.exec("SELECT version FROM schema_version");
    int found = v.rows() ? static_cast<int>(v.integer(0, 0)) : 0;
    if (found > kSchemaVersion)
        throw DbError("the database " + maskedUrl() + " was made by a newer server (schema " +
                      std::to_string(found) + ")");
    for (int i = found; i < kSchemaVersion; ++i)
        c.exec(kMigrations[i]);
    if (!v.rows())
        c.query("INSERT INTO schema_version (version) VALUES ($1)", {int64_t{kSchemaVersion}});
    else if (found < kSchemaVersion)
        c.query("UPDATE schema_version SET version = $1", {int64_t{kSchemaVersion}});
    t.commit();
}

std::string PostgresStore::maskedUrl() const {
    return maskedDatabaseUrl(pool_.url());
}

std::optional<LoginOutcome> PostgresStore::findLogin(PgConnection& c, IdKind kind,
                                                     const std::string& externalId, int64_t now,
                                                     const std::string& deviceModel,
                                                     const std::string& os) {
    auto k = static_cast<int64_t>(kind);
    PgResult found = c.query(
        "UPDATE accounts a SET last_login = $3 FROM logins l "
        "WHERE l.account = a.id AND l.kind = $1 AND l.external_id = $2 RETURNING a.player_id",
        {k, externalId, now});
    if (!found.rows()) return std::nullopt;
    if (kind == IdKind::AndroidDevice)
        c.query("UPDATE logins SET device_model = $3, os = $4 WHERE kind = $1 AND external_id = $2",
                {k, externalId, deviceModel, os});
    return LoginOutcome{found.text(0, 0), false};
}

std::optional<LoginOutcome> PostgresStore::login(IdKind kind, const std::string& externalId,
                                                 bool create, int64_t now,
                                                 const std::string& deviceModel,
                                                 const std::string& os) {
    auto c = pool_.take();
    auto existing = inTransaction(*c, [&](PgTransaction& t) {
        auto out = findLogin(*c, kind, externalId, now, deviceModel, os);
        t.commit();
        return out;
    });
    if (existing || !create) return existing;

    LoginOrigination origination = kind == IdKind::CustomId        ? LoginOrigination::CustomId
                                   : kind == IdKind::AndroidDevice ? LoginOrigination::Android
                                                                   : LoginOrigination::GameCenter;
    for (int attempt = 0;; ++attempt) {
        // 64 random bits: a clash is all but impossible, and the UNIQUE rule catches it anyway.
        std::string playerId = randomHex(8);
        std::transform(playerId.begin(), playerId.end(), playerId.begin(),
                       [](char ch) { return static_cast<char>(std::toupper(ch)); });
        std::optional<LoginOutcome> out;
        bool clash = false;
        {
            PgTransaction t(*c);
            PgResult account = c->query(
                "INSERT INTO accounts (player_id, origination, created_at, last_login) "
                "VALUES ($1, $2, $3, $3) ON CONFLICT (player_id) DO NOTHING RETURNING id",
                {playerId, static_cast<int64_t>(origination), now});
            if (!account.rows()) {
                clash = true;
            } else {
                bool device = kind == IdKind::AndroidDevice;
                // Another login creating the same account at once waits here for it to commit,
                // then finds the id taken: this one's account is undone and theirs is used.
                PgResult link = c->query(
                    "INSERT INTO logins (kind, external_id, account, device_model, os) "
                    "VALUES ($1, $2, $3, $4, $5) ON CONFLICT (kind, external_id) DO NOTHING "
                    "RETURNING account",
                    {static_cast<int64_t>(kind), externalId, account.integer(0, 0),
                     device ? PgValue(deviceModel) : PgValue(std::nullopt),
                     device ? PgValue(os) : PgValue(std::nullopt)});
                if (link.rows()) {
                    t.commit();
                    out = LoginOutcome{playerId, true};
                }
            }
        }
        if (out) return out;
        if (!clash) {
            PgTransaction t(*c);
            out = findLogin(*c, kind, externalId, now, deviceModel, os);
            t.commit();
            if (out) return out;
        }
        if (attempt > 8) throw DbError("can't find a free player id");
    }
}

void PostgresStore::setDisplayName(const std::string& playerId, const std::string& name) {
    auto c = pool_.take();
    c->query("UPDATE accounts SET display_name = $2 WHERE player_id = $1", {playerId, name});
}

std::optional<std::string> PostgresStore::displayName(const std::string& playerId) {
    auto c = pool_.take();
    PgResult r = c->query("SELECT display_name FROM accounts WHERE player_id = $1", {playerId});
    if (!r.rows()) return std::nullopt;
    return r.optionalText(0, 0);
}

Entries PostgresStore::userData(const std::string& playerId) {
    auto c = pool_.take();
    // Keys in byte order, as the SQLite store gives them, whatever the database's collation.
    PgResult r = c->query(
        "SELECT d.key, d.value FROM user_data d JOIN accounts a ON a.id = d.account "
        "WHERE a.player_id = $1 ORDER BY d.key COLLATE \"C\"",
        {playerId});
    Entries out;
    out.reserve(static_cast<size_t>(r.rows()));
    for (int i = 0; i < r.rows(); ++i)
        out.emplace_back(r.text(i, 0), r.text(i, 1));
    return out;
}

struct PostgresStore::PendingWrite {
    const std::string& playerId;
    const Entries* entries = nullptr;                     // a save, or else
    const std::vector<StatisticValue>* values = nullptr;  // a statistic update
    size_t maxKeys = 0;
    int64_t now = 0;
    bool done = false;
    bool result = false;
    std::exception_ptr error;
};

bool PostgresStore::updateUserData(const std::string& playerId, const Entries& entries,
                                   size_t maxKeys, int64_t now) {
    PendingWrite w{playerId, &entries, nullptr, maxKeys, now};
    return groupWrite(w);
}

bool PostgresStore::groupWrite(PendingWrite& w) {
    groups_.join(w, [this](const std::vector<PendingWrite*>& group) { commitGroup(group); });
    if (w.error) std::rethrow_exception(w.error);
    return w.result;
}

bool PostgresStore::writeAlone(PgConnection& c, const PendingWrite& w) {
    if (w.entries) {
        TextList keys, values;
        for (const auto& [key, value] : *w.entries) {
            keys.emplace_back(key);
            values.emplace_back(value);
        }
        return retrying([&] {
            return c
                .query(kSaveOne,
                       {w.playerId, pgArray(keys), pgArray(values), keyCap(w.maxKeys), w.now})
                .boolean(0, 0);
        });
    }
    TextList names, checks, numbers;
    addStatistics(*w.values, names, checks, numbers);
    return retrying([&] {
        return c
            .query(kStatisticsOne, {w.playerId, pgArray(names), pgArray(checks), pgArray(numbers)})
            .boolean(0, 0);
    });
}

void PostgresStore::commitGroup(const std::vector<PendingWrite*>& group) noexcept {
    try {
        auto c = pool_.take();
        commitOn(*c, group);
    } catch (...) {
        for (PendingWrite* w : group) {
            w->result = false;
            w->error = std::current_exception();
        }
    }
}

void PostgresStore::commitOn(PgConnection& c, const std::vector<PendingWrite*>& group) {
    auto alone = [&] {
        for (PendingWrite* w : group) {
            try {
                w->result = writeAlone(c, *w);
                ++commits_;
                ++writes_;
            } catch (...) {
                w->result = false;
                w->error = std::current_exception();
            }
        }
    };
    if (group.size() == 1) {
        alone();
        return;
    }
    // Saves, then statistic updates, each in player order; one player's writes keep the
    // order they came in (the last one posted wins).
    std::vector<PendingWrite*> order(group);
    std::stable_sort(order.begin(), order.end(), [](const PendingWrite* a, const PendingWrite* b) {
        bool saveA = a->entries != nullptr, saveB = b->entries != nullptr;
        if (saveA != saveB) return saveA;
        return a->playerId < b->playerId;
    });
    try {
        TextList sPlayer, sFirst, sCount, sMax, sNow, keys, values;
        TextList tPlayer, tFirst, tCount, names, checks, numbers;
        for (const PendingWrite* w : order) {
            if (w->entries) {
                sPlayer.emplace_back(w->playerId);
                sFirst.emplace_back(std::to_string(keys.size() + 1));
                sCount.emplace_back(std::to_string(w->entries->size()));
                sMax.emplace_back(std::to_string(keyCap(w->maxKeys)));
                sNow.emplace_back(std::to_string(w->now));
                for (const auto& [key, value] : *w->entries) {
                    keys.emplace_back(key);
                    values.emplace_back(value);
                }
            } else {
                tPlayer.emplace_back(w->playerId);
                tFirst.emplace_back(std::to_string(names.size() + 1));
                tCount.emplace_back(std::to_string(w->values->size()));
                addStatistics(*w->values, names, checks, numbers);
            }
        }
        PgResult r = retrying([&] {
            return c.query(
                kWriteBatch,
                {pgArray(sPlayer), pgArray(sFirst), pgArray(sCount), pgArray(sMax), pgArray(sNow),
                 pgArray(keys), pgArray(values), pgArray(tPlayer), pgArray(tFirst), pgArray(tCount),
                 pgArray(names), pgArray(checks), pgArray(numbers)});
        });
        if (static_cast<size_t>(r.rows()) != order.size())
            throw DbError("the database answered a group of writes with the wrong count");
        for (size_t i = 0; i < order.size(); ++i)
            order[i]->result = r.boolean(static_cast<int>(i), 0);
        ++commits_;
        writes_ += order.size();
    } catch (...) {
        // Still connected: the group's transaction ended undone (one of its writes broke a
        // rule of the database's, say), so each write is run again on its own and only the
        // bad one fails. A connection lost on the way may or may not have committed the
        // group: every write of it fails, as a single write would, and the callers retry.
        if (!c.usable() || !c.idle()) throw;
        alone();
    }
}

int32_t PostgresStore::statisticVersion(const std::string& name) {
    auto c = pool_.take();
    PgResult r = c->query("SELECT version FROM statistic_versions WHERE name = $1", {name});
    return r.rows() ? static_cast<int32_t>(r.integer(0, 0)) : 0;
}

int32_t PostgresStore::startNewStatisticVersion(const std::string& name) {
    auto c = pool_.take();
    return inTransaction(*c, [&](PgTransaction& t) {
        // Waits for the updates under way to commit to the version they checked; updates
        // after it see the new one.
        c->query(kStatisticExclusive, {name});
        PgResult r = c->query(
            "INSERT INTO statistic_versions (name, version) VALUES ($1, 1) ON CONFLICT (name) "
            "DO UPDATE SET version = statistic_versions.version + 1 RETURNING version",
            {name});
        t.commit();
        return static_cast<int32_t>(r.integer(0, 0));
    });
}

bool PostgresStore::updateStatistics(const std::string& playerId,
                                     const std::vector<StatisticValue>& values) {
    PendingWrite w{playerId, nullptr, &values};
    return groupWrite(w);
}

namespace {

// The page's rows joined to their accounts; `pick` selects (account, value, seq) rows of
// the current version, from the board's index alone. One statement: one snapshot.
std::string boardQuery(const char* pick) {
    return std::string(
               "WITH v AS (SELECT COALESCE((SELECT version FROM statistic_versions "
               "WHERE name = $1), 0) AS version) "
               "SELECT a.display_name, a.player_id, s.value, a.origination, s.seq FROM (") +
           pick + ") s JOIN accounts a ON a.id = s.account ORDER BY s.value DESC, s.seq ASC";
}

const std::string kTopPage = boardQuery(
    "SELECT account, value, seq FROM statistics WHERE name = $1 "
    "AND version = (SELECT version FROM v) ORDER BY value DESC, seq ASC LIMIT $2 OFFSET $3");
// Two walks of the index from the cursor: the rest of its value's ties, then the values
// below it.
const std::string kPageAfter = boardQuery(
    "(SELECT account, value, seq FROM statistics WHERE name = $1 "
    "AND version = (SELECT version FROM v) AND value = $2 AND seq > $3 "
    "ORDER BY seq ASC LIMIT $4) UNION ALL "
    "(SELECT account, value, seq FROM statistics WHERE name = $1 "
    "AND version = (SELECT version FROM v) AND value < $2 "
    "ORDER BY value DESC, seq ASC LIMIT $4)");

}  // namespace

std::vector<BoardRow> PostgresStore::leaderboard(const std::string& statistic, int32_t start,
                                                 int32_t maxRows) {
    auto c = pool_.take();
    return boardRows(c->query(
        kTopPage.c_str(), {statistic, int64_t{std::max(maxRows, 0)}, int64_t{std::max(start, 0)}}));
}

std::vector<BoardRow> PostgresStore::leaderboardAfter(const std::string& statistic,
                                                      const BoardCursor& after, int32_t maxRows) {
    auto c = pool_.take();
    auto rows =
        boardRows(c->query(kPageAfter.c_str(), {statistic, int64_t{after.value}, after.entryOrder,
                                                int64_t{std::max(maxRows, 0)}}));
    if (rows.size() > static_cast<size_t>(std::max(maxRows, 0)))
        rows.resize(static_cast<size_t>(std::max(maxRows, 0)));
    return rows;
}

void PostgresStore::addSession(const SessionRecord& s, size_t perPlayer) {
    auto keep = static_cast<int64_t>(std::max<size_t>(perPlayer, 1));
    auto c = pool_.take();
    inTransaction(*c, [&](PgTransaction& t) {
        // One player's logins take turns here, so the cap counts every one of them.
        PgResult player =
            c->query("SELECT 1 FROM accounts WHERE player_id = $1 FOR NO KEY UPDATE", {s.playerId});
        if (!player.rows()) throw DbError("a session for a player who doesn't exist");
        c->query(
            "INSERT INTO sessions (session_id, player_id, refresh_hash, expires_at, revoked) "
            "VALUES ($1, $2, $3, $4, $5)",
            {s.sessionId, s.playerId, s.refreshHash, s.expiresAt, s.revoked});
        // Ids grow with every row, so the highest are the newest.
        c->query(
            "UPDATE sessions SET revoked = true WHERE player_id = $1 AND NOT revoked "
            "AND id NOT IN (SELECT id FROM sessions WHERE player_id = $1 AND NOT revoked "
            "ORDER BY id DESC LIMIT $2)",
            {s.playerId, keep});
        c->query(
            "DELETE FROM sessions WHERE player_id = $1 AND revoked "
            "AND id NOT IN (SELECT id FROM sessions WHERE player_id = $1 AND revoked "
            "ORDER BY id DESC LIMIT $2)",
            {s.playerId, keep});
        t.commit();
        return true;
    });
}

std::optional<SessionRecord> PostgresStore::session(const std::string& sessionId) {
    auto c = pool_.take();
    PgResult r = c->query(
        "SELECT player_id, refresh_hash, expires_at, revoked FROM sessions WHERE session_id = $1",
        {sessionId});
    if (!r.rows()) return std::nullopt;
    return SessionRecord{sessionId, r.text(0, 0), r.text(0, 1), r.integer(0, 2), r.boolean(0, 3)};
}

bool PostgresStore::rotateSession(const std::string& sessionId, const std::string& oldHash,
                                  const std::string& newHash, int64_t newExpiresAt, int64_t now) {
    auto c = pool_.take();
    // One statement, so the turn and the clean-up stand or fall together. A second refresh
    // with the same token waits for the first, then finds the hash changed and turns nothing.
    // (The clean-up sees the rows as they were before the turn: the turned one was live.)
    PgResult r = c->query(
        "WITH turned AS (UPDATE sessions SET refresh_hash = $3, expires_at = $4 "
        "WHERE session_id = $1 AND refresh_hash = $2 AND NOT revoked AND expires_at > $5 "
        "RETURNING player_id), "
        "gone AS (DELETE FROM sessions s USING turned t WHERE s.player_id = t.player_id "
        "AND s.expires_at <= $5) "
        "SELECT count(*) FROM turned",
        {sessionId, oldHash, newHash, newExpiresAt, now});
    return r.integer(0, 0) == 1;
}

void PostgresStore::revokeSession(const std::string& sessionId) {
    auto c = pool_.take();
    c->query("UPDATE sessions SET revoked = true WHERE session_id = $1", {sessionId});
}

bool PostgresStore::healthy() {
    std::lock_guard<std::mutex> lock(healthMutex_);
    try {
        if (!health_ || !health_->usable()) health_ = std::make_unique<PgConnection>(pool_.url());
        PgResult r = health_->exec("SELECT 1");
        return r.rows() == 1 && r.integer(0, 0) == 1;
    } catch (const DbError&) {
        health_.reset();
        return false;
    }
}

}  // namespace services::backend
