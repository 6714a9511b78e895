#include "tests/backend/store_fixture.h"

#include "services/backend/store_factory.h"

namespace store_testing {

void StoreTest::SetUp() {
    if (GetParam() == Kind::Sqlite) {
        url_ = "sqlite:" + dir_.path() + "/store.sqlite3";
        return;
    }
    GTEST_FAIL() << "no PostgreSQL store in this build yet";
}

void StoreTest::TearDown() {
    store_.reset();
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
