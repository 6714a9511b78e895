// Which store a database URL names, the errors for one that names none, and the URL as logs
// show it: without its password.
#include <gtest/gtest.h>

#include "services/backend/store_factory.h"
#include "tests/support/test_world.h"

namespace backend = services::backend;

// The password runs from the first colon after the user to the last '@' before the host: in
// "cafe:p@ss:w@rd@db" it is "p@ss:w@rd". In the query the name is matched in any letter case and
// keeps its spelling, and one URL may hold a password in both places.
TEST(StoreFactory, MasksEveryPasswordAUrlCanHold) {
    struct Case {
        const char* url;
        const char* shown;
    };
    for (const Case& c : std::vector<Case>{
             {"sqlite:/var/lib/cafe.sqlite3", "sqlite:/var/lib/cafe.sqlite3"},
             {"postgresql://cafe@db:5432/cafe", "postgresql://cafe@db:5432/cafe"},
             {"postgresql://cafe:s3cret@db:5432/cafe", "postgresql://cafe:***@db:5432/cafe"},
             {"postgres://cafe:p@ss:w@rd@db/cafe", "postgres://cafe:***@db/cafe"},
             {"postgresql://db/cafe?user=cafe&password=s3cret&sslmode=require",
              "postgresql://db/cafe?user=cafe&password=***&sslmode=require"},
             {"postgresql://db/cafe?PASSWORD=s3cret", "postgresql://db/cafe?PASSWORD=***"},
             {"postgresql://u:a@db/cafe?password=b", "postgresql://u:***@db/cafe?password=***"},
         })
        EXPECT_EQ(backend::maskedDatabaseUrl(c.url), c.shown) << c.url;
}

TEST(StoreFactory, SqliteUrlsOpenTheirFileAndOtherUrlsAreRefusedClearly) {
    testing_support::TempDir dir;
    {
        auto store = backend::makeStore("sqlite:" + dir.path() + "/made.sqlite3");
        EXPECT_TRUE(store->healthy());
        ASSERT_TRUE(store->login(backend::IdKind::CustomId, "x", true, 1));
    }
    // The first store closed with its block. This login may not create an account, so it succeeds
    // only if "x" was kept in the file.
    auto again = backend::makeStore("sqlite:" + dir.path() + "/made.sqlite3");
    EXPECT_TRUE(again->login(backend::IdKind::CustomId, "x", false, 2));
    EXPECT_TRUE(backend::makeStore("sqlite::memory:")->healthy());
    // Each of these must throw DbError with a message that names the "sqlite:" form. The mysql one
    // also carries a password, which must not reach the message.
    for (const char* bad :
         {"", "sqlite:", "sqlite://x", "cafe.sqlite3", "mysql://u:pw@h/db", "postgresql:/x"}) {
        try {
            backend::makeStore(bad);
            ADD_FAILURE() << bad;
        } catch (const backend::DbError& e) {
            std::string why = e.what();
            EXPECT_NE(why.find("sqlite:"), std::string::npos) << why;
            EXPECT_EQ(why.find(":pw@"), std::string::npos) << why;
        }
    }
}
