/*
 * Gives each store test its own database and takes it away afterwards. SetUp only settles the URL;
 * the store itself opens at the first store() call, while another() opens a further one on the
 * same URL. TearDown closes the fixture's store before it drops the schema, so none of that
 * store's connections still use it.
 */
#include "tests/backend/store_fixture.h"

#include <cstdlib>

#include "services/backend/pg_db.h"
#include "services/backend/secure_random.h"
#include "services/backend/store_factory.h"

namespace store_testing {

const char* const kNoServer =
    "CAFE_TEST_PG_URL is not set: run the PostgreSQL tests through ctest, which starts a "
    "throwaway server for them (tests/support/pg_throwaway.sh; scripts/setup.sh installs "
    "PostgreSQL)";

std::string baseUrl() {
    const char* base = std::getenv("CAFE_TEST_PG_URL");
    return base ? base : "";
}

std::string postgresSchemaUrl(std::string& schema) {
    std::string base = baseUrl();
    if (base.empty()) return {};
    // A schema of the test's own (a name we make, never outside text) and every connection
    // of its store pointed at it.
    schema = "t_" + services::backend::randomHex(8);
    services::backend::PgConnection c(base);
    c.exec(("CREATE SCHEMA " + schema).c_str());
    std::string url = base;
    return url + (url.find('?') == std::string::npos ? "?" : "&") + "options=-csearch_path%3D" +
           schema;
}

void dropPostgresSchema(const std::string& schema) {
    std::string base = baseUrl();
    // The name is empty for SQLite and when no server was set, so there is nothing to drop.
    if (schema.empty() || base.empty()) return;
    services::backend::PgConnection c(base);
    c.exec(("DROP SCHEMA " + schema + " CASCADE").c_str());
}

void StoreTest::SetUp() {
    if (GetParam() == Kind::Sqlite) {
        url_ = "sqlite:" + dir_.path() + "/store.sqlite3";
        return;
    }
    url_ = postgresSchemaUrl(schema_);
    if (url_.empty()) GTEST_FAIL() << kNoServer;
}

void StoreTest::TearDown() {
    store_.reset();
    dropPostgresSchema(schema_);
}

services::backend::Store& StoreTest::store() {
    if (!store_) store_ = services::backend::makeStore(url_);
    return *store_;
}

services::backend::Store& StoreTest::reopen() {
    store_.reset();
    return store();
}

std::unique_ptr<services::backend::Store> StoreTest::another() const {
    return services::backend::makeStore(url_);
}

std::string kindName(const testing::TestParamInfo<Kind>& info) {
    return info.param == Kind::Sqlite ? "Sqlite" : "Postgres";
}

}  // namespace store_testing
