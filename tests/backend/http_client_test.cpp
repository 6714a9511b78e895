// The engine's one-GET HTTP client: addresses it takes, answers on the main thread at the
// next poll, failures said plainly, and the null twin.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/net/http_client.h"
#include "engine/net/url.h"
#include "services/backend/backend_host.h"

TEST(Url, SplitsWhatAConnectionNeedsAndRefusesTheRest) {
    struct Case {
        const char* text;
        const char* origin;  // null: refused
        const char* target;
    };
    const Case cases[] = {
        {"http://127.0.0.1:8080/BrightmoorTime.php", "http://127.0.0.1:8080",
         "/BrightmoorTime.php"},
        {"https://time.example/x?y=1#frag", "https://time.example:443", "/x?y=1"},
        {"http://[::1]:9000", "http://[::1]:9000", "/"},
        {"http://host", "http://host:80", "/"},
        {"ftp://host/file", nullptr, nullptr},
        {"host/path", nullptr, nullptr},
        {"http://", nullptr, nullptr},
        {"http://host:99999/", nullptr, nullptr},
        {"http://user:pw@host/", nullptr, nullptr},
        {"http://ho st/", nullptr, nullptr},
        {"", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        std::string error;
        auto url = engine::parseUrl(c.text, error);
        if (!c.origin) {
            EXPECT_FALSE(url) << c.text;
            EXPECT_FALSE(error.empty()) << c.text;
            continue;
        }
        ASSERT_TRUE(url) << c.text << ": " << error;
        EXPECT_EQ(url->origin(), c.origin);
        EXPECT_EQ(url->target, c.target);
    }
}

TEST(HttpClient, AGetIsAnsweredAtTheNextPollOnThePollingThread) {
    services::backend::ApiSettings settings;
    settings.titleId = "T";
    settings.timeText = [] { return std::string("2026-12-23/13:45:10"); };
    services::backend::BackendHost host(":memory:", settings, {});
    services::backend::BackendServer& server = host.server;
    std::string error;
    ASSERT_TRUE(server.start(error)) << error;

    auto client = engine::createHttpClient({/*lockstep=*/true});
    std::vector<engine::HttpResponse> got;
    std::thread::id me = std::this_thread::get_id();
    auto keep = [&](const engine::HttpResponse& r) {
        EXPECT_EQ(std::this_thread::get_id(), me);
        got.push_back(r);
    };
    client->get(server.baseUrl() + "/BrightmoorTime.php", keep);
    client->get(server.baseUrl() + "/no-such-page", keep);
    client->get("gopher://old", keep);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(got.empty());
    client->poll();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_TRUE(got[0].succeeded());
    EXPECT_EQ(got[0].body, "2026-12-23/13:45:10");
    // An error status still hands over its body.
    EXPECT_FALSE(got[1].succeeded());
    EXPECT_EQ(got[1].status, 404);
    EXPECT_NE(got[1].body.find("NotFound"), std::string::npos);
    EXPECT_FALSE(got[2].succeeded());
    EXPECT_EQ(got[2].status, 0);
    EXPECT_NE(got[2].error.find("gopher"), std::string::npos) << got[2].error;

    // Nobody listening: a failure, not a hang.
    std::string url = server.baseUrl();
    server.stop();
    client->get(url + "/BrightmoorTime.php", keep);
    client->poll();
    ASSERT_EQ(got.size(), 4u);
    EXPECT_FALSE(got[3].succeeded());
    EXPECT_FALSE(got[3].error.empty());
}

TEST(HttpClient, TheNullTwinFailsEveryRequestAtTheNextPoll) {
    engine::NullHttpClient client;
    int failures = 0;
    client.get("http://127.0.0.1:1/", [&](const engine::HttpResponse& r) {
        EXPECT_FALSE(r.succeeded());
        EXPECT_FALSE(r.error.empty());
        ++failures;
    });
    EXPECT_EQ(failures, 0);
    client.poll();
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(client.requested(), std::vector<std::string>{"http://127.0.0.1:1/"});
}
