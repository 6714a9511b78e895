/*
 * Settles on one server and hands out places on it for benchmarks to work in. The constructor
 * fixes a base URL, and each schema URL is that base plus a search path, so tables made through
 * one stay apart from the others. An empty dir_ marks a server the run did not start, which the
 * destructor leaves alone. Seeding takes any such URL and fills its tables with set-based
 * statements on the server.
 */
#include "bench/backend/bench_postgres.h"

#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

#include "services/backend/pg_db.h"
#include "services/backend/secure_random.h"
#include "services/backend/store_factory.h"

namespace bench_support {

namespace {

std::string script() {
    return std::string(CAFE_SOURCE_DIR) + "/tests/support/pg_throwaway.sh";
}

}  // namespace

BenchPostgres::BenchPostgres() {
    if (const char* url = std::getenv("CAFE_BENCH_PG_URL")) {
        base_ = url;
        return;
    }
    // The process id in the name keeps the folders of two concurrent runs apart.
    dir_ = "/tmp/cafe-pg-bench-" + std::to_string(::getpid());
    if (std::system(("sh " + script() + " start " + dir_).c_str()) != 0)
        throw std::runtime_error("can't start a PostgreSQL server for the benchmark");
    // A folder as host makes libpq connect through the Unix socket in it.
    base_ = "postgresql://cafe_test@/cafe_test?host=" + dir_ + "&port=5432";
}

BenchPostgres::~BenchPostgres() {
    if (!dir_.empty()) std::system(("sh " + script() + " stop " + dir_).c_str());
}

std::string BenchPostgres::freshSchemaUrl() {
    std::string schema = "bench_" + services::backend::randomHex(6);
    services::backend::PgConnection c(base_);
    c.exec(("CREATE SCHEMA " + schema).c_str());
    // The throwaway server's URL already has a query, so it gets "&"; %3D is the encoded "=" of
    // -csearch_path=bench_...
    return base_ + (base_.find('?') == std::string::npos ? "?" : "&") + "options=-csearch_path%3D" +
           schema;
}

void seedPostgresBoard(const std::string& url, int players) {
    services::backend::makeStore(url);  // the tables
    services::backend::PgConnection c(url);
    // The index built once at the end, in one sort, not row by row.
    c.exec("DROP INDEX statistics_board");
    c.query(
        "INSERT INTO accounts (player_id, origination, display_name, created_at, last_login) "
        "SELECT 'P' || i, 1, 'Player ' || i, 1, 1 FROM generate_series(0, $1::int - 1) i",
        {int64_t{players}});
    // With consecutive ids the scores repeat after 200000 rows: id 1 gets 0, id 2 gets 7919, id 27
    // gets 205894 % 200000 = 5894, and id 200001 ties with id 1.
    c.exec(
        "INSERT INTO statistics (account, name, version, value, seq) "
        "SELECT id, 'TotalScore', 0, ((id - 1) * 7919) % 200000, "
        "nextval('statistic_entry_order') FROM accounts ORDER BY id");
    c.exec("INSERT INTO statistic_versions (name, version) VALUES ('TotalScore', 0)");
    c.exec("CREATE INDEX statistics_board ON statistics (name, version, value DESC, seq)");
    // Gives the planner figures for the rows just loaded in bulk.
    c.exec("ANALYZE");
}

}  // namespace bench_support
