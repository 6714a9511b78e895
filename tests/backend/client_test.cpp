// The real client against the real server on loopback: answers only from poll(), on the
// thread that polls; refusals before a login; failures of an unreachable server; sessions
// renewed across restarts and expiring access tokens; a client going away mid-request.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "services/backend/backend_host.h"
#include "services/backend/backend_wire.h"
#include "services/backend/http_backend.h"
#include "tests/support/test_world.h"

namespace backend = services::backend;

namespace {

// A server on a free loopback port over a database file that outlives it.
struct Server : backend::BackendHost {
    explicit Server(const std::string& file, int port = 0,
                    backend::ApiSettings apiSettings = settings(),
                    backend::ServerOptions serverOptions = options(0))
        : BackendHost(file, std::move(apiSettings), withPort(std::move(serverOptions), port)) {
        std::string error;
        EXPECT_TRUE(server.start(error)) << error;
    }
    static backend::ApiSettings settings() {
        backend::ApiSettings s;
        s.titleId = "TITLE";
        return s;
    }
    static backend::ServerOptions options(int port) {
        backend::ServerOptions o;
        o.port = port;
        return o;
    }
    static backend::ServerOptions withPort(backend::ServerOptions o, int port) {
        o.port = port;
        return o;
    }
};

// Polls until `done` holds or five seconds pass.
template <class F>
bool pollUntil(backend::BackendClient& c, F done) {
    // The steady clock can't be set back or forward, so a change of the system time doesn't alter
    // the wait.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The condition is tested before the first poll, so one that already holds returns true
    // without polling.
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        c.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

backend::CustomIdLogin customLogin(const std::string& id) {
    return {id, true, "TITLE"};
}

}  // namespace

// Each test gets its own folder and a running server. Client and server share this process but
// talk over a real loopback connection.
class Client : public ::testing::Test {
  protected:
    Client() : server(std::make_unique<Server>(dir.path() + "/b.sqlite3")) {}
    // Without lockstep an answer turns up at some later poll, so the test has to wait with
    // pollUntil. In lockstep the next poll brings it.
    backend::HttpBackend makeClient(bool lockstep = false) {
        return backend::HttpBackend({server->server.baseUrl(), lockstep});
    }
    void loginAs(backend::HttpBackend& c, const std::string& id,
                 backend::LoginResult* result = nullptr) {
        bool done = false;
        c.loginWithCustomId(
            customLogin(id),
            [&](const backend::LoginResult& r) {
                if (result) *result = r;
                done = true;
            },
            [&](const backend::Error& e) { ADD_FAILURE() << e.report(); });
        // A failed ASSERT here leaves only loginAs; the calling test goes on after it.
        ASSERT_TRUE(pollUntil(c, [&] { return done; }));
    }
    // Declared before server, so the folder is removed only after the server with its open
    // database is gone.
    testing_support::TempDir dir;
    std::unique_ptr<Server> server;
};

TEST_F(Client, CallsBeforeALoginAreRefusedAtOnceAndNothingIsSent) {
    auto c = makeClient();
    int answers = 0;
    // Takes any arguments, so the same counter serves as the success and the failure handler of
    // every call.
    auto count = [&](auto&&...) { ++answers; };
    EXPECT_FALSE(c.isLoggedIn());
    EXPECT_THROW(c.updateDisplayName("x", count, count), backend::NotLoggedIn);
    EXPECT_THROW(c.getUserData(std::nullopt, count, count), backend::NotLoggedIn);
    EXPECT_THROW(c.updateUserData({{"k", "v"}}, count, count), backend::NotLoggedIn);
    EXPECT_THROW(c.updateStatistic("TotalScore", 1, 0, count, count), backend::NotLoggedIn);
    EXPECT_THROW(c.getLeaderboard("TotalScore", 0, 100, count, count), backend::NotLoggedIn);
    // The refused calls must not have been queued either, and the poll after this shows that no
    // handler is called late.
    EXPECT_EQ(c.outstanding(), 0u);
    c.poll();
    EXPECT_EQ(answers, 0);
}

TEST_F(Client, AnswersArriveOnlyFromPollOnThePollingThread) {
    auto c = makeClient();
    std::thread::id mainThread = std::this_thread::get_id();
    std::vector<std::string> order;
    bool wrongThread = false;
    // Every handler reports through here, so one flag covers the thread of them all.
    auto note = [&](const std::string& what) {
        if (std::this_thread::get_id() != mainThread) wrongThread = true;
        order.push_back(what);
    };
    auto fail = [&](const backend::Error& e) { note("failed " + e.report()); };
    // The other four calls are made inside the login's handler, one right after another without
    // waiting, so their order is up to the client and the server.
    c.loginWithCustomId(
        customLogin("pc"),
        [&](const backend::LoginResult& r) {
            note(r.newlyCreated ? "created" : "found");
            EXPECT_TRUE(c.isLoggedIn());  // logged in before the handler runs
            c.updateUserData(
                {{"GameData", "{\"Cash\":1}"}}, [&](bool) { note("saved"); }, fail);
            c.updateStatistic(
                "TotalScore", 42, 0, [&](bool) { note("stat"); }, fail);
            c.getLeaderboard(
                "TotalScore", 0, 100,
                [&](const std::optional<std::vector<backend::LeaderboardRow>>& rows) {
                    // A failed ASSERT leaves only this handler, before its note, so the wait below
                    // would then run out after five seconds.
                    ASSERT_TRUE(rows);
                    ASSERT_EQ(rows->size(), 1u);
                    EXPECT_EQ((*rows)[0].statValue, 42);
                    EXPECT_EQ((*rows)[0].origination, backend::LoginOrigination::CustomId);
                    note("board");
                },
                fail);
            c.getUserData(
                std::nullopt,
                [&](const backend::UserData& d) {
                    ASSERT_TRUE(d);
                    EXPECT_EQ(d->at("GameData").value, "{\"Cash\":1}");
                    note("data");
                },
                fail);
        },
        fail);
    // Nothing arrives while nobody polls, however long the server took.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(order.empty());
    // The login itself takes effect in poll() too, not when the server's answer reaches the
    // machine.
    EXPECT_FALSE(c.isLoggedIn());
    // Five notes are expected: the login and the four calls made from its handler. Failures are
    // noted as well and would show up in the comparison of the order.
    ASSERT_TRUE(pollUntil(c, [&] { return order.size() >= 5; }));
    EXPECT_FALSE(wrongThread);
    // In the order asked: the score is on the board it was posted before.
    EXPECT_EQ(order, (std::vector<std::string>{"created", "saved", "stat", "board", "data"}));
}

TEST_F(Client, InLockstepEveryAnswerComesWithTheNextPoll) {
    auto c = makeClient(true);
    int logins = 0, names = 0;
    c.loginWithCustomId(customLogin("pc"), [&](const backend::LoginResult&) { ++logins; }, {});
    // A single poll and no waiting loop: in lockstep the answer must be there when poll() returns.
    c.poll();
    EXPECT_EQ(logins, 1);
    c.updateDisplayName("Mika",
                        [&](const std::string& text) {
                            EXPECT_EQ(text, R"({"displayName":"Mika"})");
                            ++names;
                        },
                        {});
    // Even in lockstep, the call itself must not run the handler.
    EXPECT_EQ(names, 0);
    c.poll();
    EXPECT_EQ(names, 1);
}

TEST_F(Client, ServerErrorsArriveAsFailuresWithTheirCode) {
    auto c = makeClient(true);
    backend::Error got;
    // The server only knows the title "TITLE". The empty braces leave out the success handler,
    // which isn't expected to run.
    c.loginWithCustomId({"pc", true, "WRONG"}, {}, [&](const backend::Error& e) { got = e; });
    c.poll();
    EXPECT_EQ(got.code, backend::wire::kInvalidTitleId);
    EXPECT_FALSE(c.isLoggedIn());
    // A refused login doesn't spoil the client: the same one can log in afterwards.
    loginAs(c, "pc");
    c.updateDisplayName("", {}, [&](const backend::Error& e) { got = e; });
    c.poll();
    EXPECT_EQ(got.code, backend::wire::kInvalidDisplayName);
}

TEST_F(Client, AnUnreachableServerFailsEveryCallOnTheNextPoll) {
    // Taken before the server goes, because only the server knows which port it was given.
    std::string url = server->server.baseUrl();
    server.reset();  // nobody listens there now
    backend::HttpBackend c({url, true});
    backend::Error got;
    c.loginWithCustomId(customLogin("pc"), {}, [&](const backend::Error& e) { got = e; });
    // Even a call that can't succeed reports nothing before the poll.
    EXPECT_TRUE(got.code.empty());
    c.poll();
    EXPECT_EQ(got.code, backend::wire::kServiceUnavailable);
    // An address with a scheme the client can't use doesn't throw either; it fails its calls in
    // the same way.
    backend::HttpBackend bad({"ftp://example", true});
    bad.loginWithCustomId(customLogin("pc"), {}, [&](const backend::Error& e) { got = e; });
    bad.poll();
    EXPECT_EQ(got.code, backend::wire::kServiceUnavailable);
    // The failure above left the same code in got, so it is the message that shows this one
    // arrived.
    EXPECT_NE(got.message.find("ftp"), std::string::npos) << got.message;
}

TEST_F(Client, AfterARestartTheClientLogsInAgainAndSendsTheCallOnce) {
    std::vector<std::string> notes;
    backend::HttpBackendOptions o{server->server.baseUrl(), true};
    // The client writes a line when it renews its session, so the number of notes is the number of
    // renewals.
    o.log = [&](const std::string& line) { notes.push_back(line); };
    backend::HttpBackend c(o);
    backend::LoginResult first;
    loginAs(c, "pc", &first);
    bool saved = false;
    c.updateUserData({{"GameData", "kept"}}, [&](bool) { saved = true; }, {});
    c.poll();
    ASSERT_TRUE(saved);
    // Read while the server still exists: the next one must listen on the same port, because the
    // client keeps its address.
    int port = server->server.port();
    // The old server has to go first. Assigning the new one directly would construct it while the
    // old one still held the port and the file.
    server.reset();
    // The new server signs with a key of its own and refuses the old access token, but the
    // session, the account and its data are in the database: the save goes through after
    // one renewal.
    server = std::make_unique<Server>(dir.path() + "/b.sqlite3", port);
    saved = false;
    c.updateUserData(
        {{"GameData", "after"}}, [&](bool) { saved = true; },
        [&](const backend::Error& e) { ADD_FAILURE() << e.report(); });
    // This one poll covers the refusal, the new login and the repeated save.
    c.poll();
    EXPECT_TRUE(saved);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes[0].find("InvalidSessionToken"), std::string::npos) << notes[0];
    std::string value;
    c.getUserData(std::nullopt,
                  [&](const backend::UserData& d) { value = d->at("GameData").value; }, {});
    c.poll();
    EXPECT_EQ(value, "after");
    EXPECT_EQ(notes.size(), 1u);  // the renewed session holds
}

TEST_F(Client, AServerRestartedWithItsKeyFileKeepsTheGameSavingAsBefore) {
    std::string keyFile = dir.write("keys", "k1 " + std::string(64, '7') + " current\n");
    ASSERT_EQ(::chmod(keyFile.c_str(), 0600), 0);
    backend::ApiSettings settings = Server::settings();
    settings.tokenKeys = backend::TokenKeyRing::load(keyFile);
    server = std::make_unique<Server>(dir.path() + "/keys.sqlite3", 0, settings);
    std::vector<std::string> notes;
    backend::HttpBackendOptions o{server->server.baseUrl(), true};
    o.log = [&](const std::string& line) { notes.push_back(line); };
    backend::HttpBackend c(o);
    loginAs(c, "pc");
    int port = server->server.port();
    server.reset();
    settings.tokenKeys = backend::TokenKeyRing::load(keyFile);
    server = std::make_unique<Server>(dir.path() + "/keys.sqlite3", port, settings);
    // The new process takes the old one's access token: the save goes straight through.
    bool saved = false;
    c.updateUserData(
        {{"GameData", "after"}}, [&](bool) { saved = true; },
        [&](const backend::Error& e) { ADD_FAILURE() << e.report(); });
    c.poll();
    EXPECT_TRUE(saved);
    EXPECT_TRUE(notes.empty()) << notes[0];
}

TEST_F(Client, AnExpiredAccessTokenIsRenewedWithTheRefreshTokenNotANewLogin) {
    std::atomic<int64_t> clock{1'700'000'000};
    backend::ApiSettings settings = Server::settings();
    settings.now = [&clock] { return clock.load(); };
    std::vector<std::string> requests;
    std::mutex requestsMutex;
    backend::ServerOptions serverOptions = Server::options(0);
    serverOptions.log = [&](const std::string& line) {
        std::lock_guard<std::mutex> lock(requestsMutex);
        requests.push_back(line);
    };
    server = std::make_unique<Server>(dir.path() + "/clock.sqlite3", 0, settings, serverOptions);
    std::vector<std::string> notes;
    backend::HttpBackendOptions o{server->server.baseUrl(), true};
    o.log = [&](const std::string& line) { notes.push_back(line); };
    backend::HttpBackend c(o);
    loginAs(c, "pc");
    for (int save = 0; save < 3; ++save) {
        clock += 16 * 60;  // each access token has expired by the next save
        bool saved = false;
        c.updateUserData(
            {{"GameData", std::to_string(save)}}, [&](bool) { saved = true; },
            [&](const backend::Error& e) { ADD_FAILURE() << e.report(); });
        c.poll();
        EXPECT_TRUE(saved) << save;
    }
    ASSERT_EQ(notes.size(), 3u);
    EXPECT_NE(notes[0].find("SessionExpired"), std::string::npos) << notes[0];
    EXPECT_NE(notes[0].find("renewed it"), std::string::npos) << notes[0];
    server->server.stop();
    std::lock_guard<std::mutex> lock(requestsMutex);
    size_t logins = 0, refreshes = 0;
    for (const std::string& line : requests) {
        if (line.find(backend::wire::kLoginCustomId) != std::string::npos) ++logins;
        if (line.find(backend::wire::kRefreshSession + std::string(" 200")) != std::string::npos)
            ++refreshes;
    }
    EXPECT_EQ(logins, 1u);
    EXPECT_EQ(refreshes, 3u);  // each refresh token, used once, gave the next
}

TEST_F(Client, ASessionThatEndsAgainAtOnceFailsTheCallAfterOneRenewal) {
    // Every session this server opens has already expired.
    std::vector<std::string> requests;
    backend::ApiSettings settings = Server::settings();
    // With a lifetime of zero a session has ended in the very second it was opened, so the renewed
    // one is refused like the first.
    settings.sessionLifetimeSeconds = 0;
    backend::ServerOptions options = Server::options(0);
    options.log = [&](const std::string& line) { requests.push_back(line); };
    backend::BackendHost expiring(":memory:", settings, options);
    std::string error;
    ASSERT_TRUE(expiring.server.start(error)) << error;
    std::vector<std::string> notes;
    backend::HttpBackendOptions o{expiring.server.baseUrl(), true};
    o.log = [&](const std::string& line) { notes.push_back(line); };
    backend::HttpBackend c(o);
    // Logging in still works, since it doesn't need a session; only the call after it does.
    loginAs(c, "pc");
    backend::Error got;
    c.updateUserData(
        {{"GameData", "x"}}, [&](bool) { ADD_FAILURE() << "saved"; },
        [&](const backend::Error& e) { got = e; });
    c.poll();
    // The second refusal goes to the caller instead of starting another login.
    EXPECT_EQ(got.code, backend::wire::kSessionExpired);
    ASSERT_EQ(notes.size(), 1u);
    // Stopped before the list is read, because the running server adds to it through its log.
    expiring.server.stop();
    size_t logins = 0;
    for (const std::string& line : requests)
        if (line.find("/v1/login/custom-id") != std::string::npos) ++logins;
    EXPECT_EQ(logins, 2u);  // the first login and one renewal, not a loop
}

TEST_F(Client, AClientGoingAwayMidRequestCallsNothing) {
    bool called = false;
    {
        // The inner block destroys the client right after the request is made, without a poll. The
        // handlers refer to a variable outside the block, so it would still be there if one ran by
        // mistake.
        auto c = makeClient();
        c.loginWithCustomId(
            customLogin("pc"), [&](const backend::LoginResult&) { called = true; },
            [&](const backend::Error&) { called = true; });
    }
    EXPECT_FALSE(called);
}
