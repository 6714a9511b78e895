#pragma once
// A fresh database for each store test, of each kind the back-end runs on: a SQLite file in
// a temporary folder, or a schema of its own on the PostgreSQL server the tests share (its
// URL in CAFE_TEST_PG_URL, set by the test run's throwaway server), so tests run in parallel.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "services/backend/store.h"
#include "tests/support/test_world.h"

namespace store_testing {

enum class Kind { Sqlite, Postgres };

class StoreTest : public testing::TestWithParam<Kind> {
  protected:
    void SetUp() override;
    void TearDown() override;
    // The test's store, opened at first use.
    services::backend::Store& store();
    // Closes the store and opens the same database again.
    services::backend::Store& reopen();
    // Another store over the same database, as another server instance would be.
    std::unique_ptr<services::backend::Store> another() const;
    const std::string& url() const { return url_; }

  private:
    testing_support::TempDir dir_;
    std::string url_;
    std::string schema_;  // PostgreSQL: the test's own, dropped afterwards
    std::unique_ptr<services::backend::Store> store_;
};

std::string kindName(const testing::TestParamInfo<Kind>& info);

// The message for a PostgreSQL test run without the test run's server.
extern const char* const kNoServer;
// The test server's URL (CAFE_TEST_PG_URL); empty when there is none.
std::string baseUrl();
// A new schema on the test server (its name into `schema`) and a URL whose connections use
// it; empty when there is no test server.
std::string postgresSchemaUrl(std::string& schema);
void dropPostgresSchema(const std::string& schema);

}  // namespace store_testing
