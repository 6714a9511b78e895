// cafe-backend as a program: its command line, and a run that serves, answers and stops
// cleanly on SIGTERM with its data on disk.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "apps/cafe-backend/backend_options.h"
#include "engine/net/http_client.h"
#include "services/backend/http_backend.h"
#include "tests/support/test_world.h"

TEST(BackendProgram, TheCommandLineNeedsATitleAndSaysWhatIsWrong) {
    std::string error;
    EXPECT_FALSE(cafe_backend::parseOptions({"cafe-backend"}, error));
    EXPECT_NE(error.find("--title"), std::string::npos);
    auto o = cafe_backend::parseOptions({"cafe-backend",
                                         "--title",
                                         "T",
                                         "--port",
                                         "0",
                                         "--db",
                                         "x.db",
                                         "--bind",
                                         "::1",
                                         "--threads",
                                         "3",
                                         "--session-hours",
                                         "2",
                                         "--quiet",
                                         "--time-zone",
                                         "UTC-05:30",
                                         "--stat-bounds",
                                         "TotalScore=-5:500",
                                         "--stat-bounds",
                                         "Laps=0:9",
                                         "--connections-per-address",
                                         "7",
                                         "--logins-per-minute",
                                         "12",
                                         "--trusted-proxy",
                                         "10.0.0.1,10.0.0.2",
                                         "--metrics-from",
                                         "10.9.0.0/16",
                                         "--access-minutes",
                                         "5",
                                         "--token-keys",
                                         "/etc/cafe/keys"},
                                        error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->api.titleId, "T");
    EXPECT_EQ(o->server.port, 0);
    EXPECT_EQ(o->database, "sqlite:x.db");  // what installed units still say
    EXPECT_EQ(o->server.bindAddress, "::1");
    EXPECT_EQ(o->server.threads, 3);
    EXPECT_EQ(o->api.sessionLifetimeSeconds, 7200);
    EXPECT_TRUE(o->quiet);
    EXPECT_EQ(o->api.timeZoneOffsetMinutes, -330);
    EXPECT_EQ(o->api.statisticBounds.at("TotalScore"), (std::pair<int32_t, int32_t>{-5, 500}));
    EXPECT_EQ(o->api.statisticBounds.at("Laps"), (std::pair<int32_t, int32_t>{0, 9}));
    EXPECT_EQ(o->server.maxConnectionsPerAddress, 7u);
    EXPECT_EQ(o->api.loginsPerAddress.perMinute, 12);
    EXPECT_EQ(o->api.accessTokenSeconds, 300);
    EXPECT_EQ(o->tokenKeysFile, "/etc/cafe/keys");
    EXPECT_TRUE(o->server.trustedProxies.contains("10.0.0.2"));
    EXPECT_FALSE(o->server.trustedProxies.contains("127.0.0.1"));
    EXPECT_TRUE(o->server.metricsFrom.contains("10.9.8.7"));
    EXPECT_FALSE(o->server.metricsFrom.contains("127.0.0.1"));  // named, it replaces loopback
    // Without them, the defaults: UTC and the score's bounds.
    auto plain = cafe_backend::parseOptions({"cafe-backend", "--title", "T"}, error);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->api.timeZoneOffsetMinutes, 0);
    EXPECT_EQ(plain->api.accessTokenSeconds, 15 * 60);
    EXPECT_TRUE(plain->tokenKeysFile.empty());
    EXPECT_TRUE(plain->server.trustedProxies.empty());
    EXPECT_TRUE(plain->server.metricsFrom.contains("127.0.0.1"));
    EXPECT_EQ(plain->database, "sqlite:cafe-backend.sqlite3");
    auto pg = cafe_backend::parseOptions(
        {"cafe-backend", "--title", "T", "--database", "postgresql://cafe@db:5432/cafe"}, error);
    ASSERT_TRUE(pg);
    EXPECT_EQ(pg->database, "postgresql://cafe@db:5432/cafe");
    EXPECT_EQ(plain->api.statisticBounds.at("TotalScore"),
              (std::pair<int32_t, int32_t>{0, 100'000'000}));
    for (auto bad : std::vector<std::vector<std::string>>{
             {"cafe-backend", "--title", "T", "--port", "65536"},
             {"cafe-backend", "--title", "T", "--port", "80x"},
             {"cafe-backend", "--title", "T", "--threads", "0"},
             {"cafe-backend", "--title", "T", "--db"},
             {"cafe-backend", "--title", "T", "--db", ""},
             {"cafe-backend", "--title", "T", "--database"},
             {"cafe-backend", "--title", "T", "--time-zone", "CET"},
             {"cafe-backend", "--title", "T", "--time-zone", "UTC+5"},
             {"cafe-backend", "--title", "T", "--stat-bounds", "S=9:1"},
             {"cafe-backend", "--title", "T", "--stat-bounds", "S"},
             {"cafe-backend", "--title", "T", "--access-minutes", "0"},
             {"cafe-backend", "--title", "T", "--token-keys"},
             {"cafe-backend", "--title", "T", "--trusted-proxy", "proxy.local"},
             {"cafe-backend", "--title", "T", "--metrics-from", "10.0.0.0/40"},
             {"cafe-backend", "--title", "T", "--verbose"}}) {
        error.clear();
        EXPECT_FALSE(cafe_backend::parseOptions(bad, error)) << bad.back();
        EXPECT_FALSE(error.empty());
    }
}

// Starts the program serving on a free port; its pid and the address it serves (the first
// line of its output), or an empty address when it did not come up.
std::pair<pid_t, std::string> startServing(const std::string& option, const std::string& value) {
    int out[2];
    if (::pipe(out) != 0) return {-1, ""};
    pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], 1);
        ::close(out[0]);
        ::execl(CAFE_BACKEND_BIN, "cafe-backend", "--title", "T", "--port", "0", option.c_str(),
                value.c_str(), "--quiet", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(out[1]);
    std::string url;
    char c;
    while (::read(out[0], &c, 1) == 1 && c != '\n')
        url += c;
    ::close(out[0]);
    return {pid, url};
}

TEST(BackendProgram, ServesUntilSigtermAndLeavesItsDatabase) {
    testing_support::TempDir dir;
    std::string db = dir.path() + "/served.sqlite3";
    auto [pid, url] = startServing("--db", db);
    ASSERT_EQ(url.rfind("http://127.0.0.1:", 0), 0u) << url;

    auto http = engine::createHttpClient({true});
    engine::HttpResponse got;
    http->get(url + "/BrightmoorTime.php", [&](const engine::HttpResponse& r) { got = r; });
    http->poll();
    EXPECT_TRUE(got.succeeded()) << got.error;
    EXPECT_EQ(got.body.size(), 19u) << got.body;

    ::kill(pid, SIGTERM);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(std::filesystem::exists(db));
}

// Runs the program to its end; its exit status and what it wrote to stderr.
std::pair<int, std::string> runToEnd(std::vector<std::string> args) {
    int err[2];
    if (::pipe(err) != 0) return {-1, ""};
    pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(err[1], 2);
        ::close(err[0]);
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(CAFE_BACKEND_BIN, argv.data());
        ::_exit(127);
    }
    ::close(err[1]);
    std::string text;
    char buf[512];
    for (ssize_t n; (n = ::read(err[0], buf, sizeof buf)) > 0;)
        text.append(buf, static_cast<size_t>(n));
    ::close(err[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text};
}

TEST(BackendProgram, ADatabaseItCannotUseEndsItWithAMessageThatHidesThePassword) {
    // Nothing listens on port 1; the password must not reach the terminal or a log.
    auto [status, text] = runToEnd({"cafe-backend", "--title", "T", "--port", "0", "--database",
                                    "postgresql://cafe:hunter2-secret@127.0.0.1:1/cafe"});
    EXPECT_EQ(status, 1) << text;
    EXPECT_EQ(text.find("hunter2"), std::string::npos) << text;
    EXPECT_NE(text.find("cafe-backend: "), std::string::npos) << text;
    auto [badStatus, badText] =
        runToEnd({"cafe-backend", "--title", "T", "--database", "mysql://root:pw@h/db"});
    EXPECT_EQ(badStatus, 1);
    EXPECT_NE(badText.find("sqlite:PATH or postgresql://"), std::string::npos) << badText;
    EXPECT_EQ(badText.find(":pw@"), std::string::npos) << badText;
}

TEST(BackendProgram, ServesFromPostgresAndKeepsThePasswordOutOfItsCommandLine) {
    const char* base = std::getenv("CAFE_TEST_PG_URL");
    ASSERT_TRUE(base && *base) << "CAFE_TEST_PG_URL is not set: run this test through ctest";
    // The test server trusts its socket, so any password gets in: the point is where it shows.
    std::string url = base;
    url.replace(url.find("://") + 3, url.find('@') - url.find("://") - 3, "cafe_test:hunter2");
    auto [pid, served] = startServing("--database", url);
    ASSERT_EQ(served.rfind("http://127.0.0.1:", 0), 0u) << served;
    std::string cmdline =
        engine::readFile("/proc/" + std::to_string(pid) + "/cmdline").value_or("");
    EXPECT_EQ(cmdline.find("hunter2"), std::string::npos);
    EXPECT_NE(cmdline.find("postgresql://cafe_test:*******@"), std::string::npos);

    // A player's login and save go through to the database.
    services::backend::HttpBackend client({served, true});
    std::string player, failure;
    bool saved = false;
    client.loginWithCustomId(
        {"pg-player", true, "T"},
        [&](const services::backend::LoginResult& r) { player = r.playerId; },
        [&](const services::backend::Error& e) { failure = e.report(); });
    for (int i = 0; i < 50 && player.empty() && failure.empty(); ++i)
        client.poll();
    ASSERT_EQ(player.size(), 16u) << failure;
    client.updateUserData(
        {{"GameData", "{\"Cash\":7}"}}, [&](bool) { saved = true; },
        [&](const services::backend::Error& e) { failure = e.report(); });
    for (int i = 0; i < 50 && !saved && failure.empty(); ++i)
        client.poll();
    EXPECT_TRUE(saved) << failure;

    ::kill(pid, SIGTERM);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(BackendProgram, RefusesToStartWithAKeyFileOthersCanRead) {
    testing_support::TempDir dir;
    std::string keys = dir.write("keys", "k1 " + std::string(64, 'a') + " current\n");
    ASSERT_EQ(::chmod(keys.c_str(), 0644), 0);
    auto [status, text] = runToEnd({"cafe-backend", "--title", "T", "--port", "0", "--db",
                                    dir.path() + "/db.sqlite3", "--token-keys", keys});
    EXPECT_EQ(status, 1) << text;
    EXPECT_NE(text.find("chmod 600"), std::string::npos) << text;
    // Refused before anything was served or made.
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "/db.sqlite3"));
}
