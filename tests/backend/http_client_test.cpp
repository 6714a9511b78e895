// The engine's one-GET HTTP client: addresses it takes, answers on the main thread at the
// next poll, failures said plainly, and the null twin.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

#include "engine/net/http_client.h"
#include "engine/net/request_worker.h"
#include "engine/net/url.h"
#include "services/backend/backend_host.h"
#include "tests/backend/raw_peer.h"

// Checks URL splitting, the HTTP client, its null twin and the request worker, with servers on
// loopback. Work goes in through get or submit and is answered from poll, so the tests collect
// what their callbacks receive, poll, then look at the collection. With lockstep set, one poll is
// expected to bring every answer still owed. The last test instead destroys the client before any
// poll and expects silence. The scripted peers run on their own threads, so what they share with a
// test is atomic or copied.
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
        // A null origin marks a text that must be refused, and a refusal must also give a reason.
        // The continue keeps the empty result from being dereferenced below.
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
    // A fixed time in place of a clock, so the body can be compared character by character.
    settings.timeText = [] { return std::string("2026-12-23/13:45:10"); };
    services::backend::BackendHost host(":memory:", settings, {});
    services::backend::BackendServer& server = host.server;
    std::string error;
    ASSERT_TRUE(server.start(error)) << error;

    auto client = engine::createHttpClient({/*lockstep=*/true});
    std::vector<engine::HttpResponse> got;
    std::thread::id me = std::this_thread::get_id();
    // Pushes to the vector without a lock, which is sound only because the callback runs on the
    // thread that polls; the check inside holds the client to that.
    auto keep = [&](const engine::HttpResponse& r) {
        EXPECT_EQ(std::this_thread::get_id(), me);
        got.push_back(r);
    };
    client->get(server.baseUrl() + "/BrightmoorTime.php", keep);
    client->get(server.baseUrl() + "/no-such-page", keep);
    // A scheme the client can't speak is not reported by get itself. It takes its turn as a failed
    // answer at the poll, third after the two real requests.
    client->get("gopher://old", keep);
    // Gives early answers time to show up. The vector must still be empty, since nothing may be
    // delivered outside poll.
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
    // Status 0 means no HTTP answer was had, so the error text alone tells what went wrong.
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
    // Still zero after get: the failure waits for poll, so calling code meets the same timing as
    // with the real client.
    EXPECT_EQ(failures, 0);
    client.poll();
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(client.requested(), std::vector<std::string>{"http://127.0.0.1:1/"});
}

namespace {

using namespace std::chrono_literals;

// Reads the request's head, then plays `answer`.
raw::Listener server(std::function<void(int, const std::atomic<bool>&)> answer) {
    return raw::Listener([answer](int fd, const std::atomic<bool>& stopping) {
        // Takes the request off the socket first, because closing a connection with unread bytes
        // can reset it and lose the answer. readFor keeps listening for its whole wait, so each
        // answer starts about 30 ms in.
        raw::readFor(fd, 30ms);
        answer(fd, stopping);
    });
}

}  // namespace

TEST(HttpClient, AServerThatTricklesOrFloodsCostsOneDeadlineAtMost) {
    struct Case {
        const char* what;
        std::function<void(int, const std::atomic<bool>&)> play;
        // Tells which limit ended the request, so a case can't pass by failing for some other
        // reason.
        const char* error;  // a part of the failure's text
    };
    auto trickle = [](const std::string& head) {
        // The head is copied into the returned script, which runs on a listener thread after this
        // call has ended. A byte every 50 ms keeps the connection active, so a timeout on single
        // reads would not fire; 1000 bytes would take some 50 s against a 300 ms deadline.
        return [head](int fd, const std::atomic<bool>& stopping) {
            raw::sendAll(fd, head);
            while (!stopping && raw::sendAll(fd, "x"))
                raw::nap(50ms, stopping);
        };
    };
    const Case cases[] = {
        {"a body one byte at a time", trickle("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n"),
         "deadline"},
        {"headers one byte at a time", trickle("HTTP/1.1 200 OK\r\nX-Slow: "), "deadline"},
        {"nothing at all", [](int, const std::atomic<bool>& s) { raw::nap(5s, s); }, "deadline"},
        {"a huge declared body",
         [](int fd, const std::atomic<bool>&) {
             // Declares 300,000,000 bytes against a limit of 65,536, sends four and closes. The
             // expected error is about size, so the declared length must be judged before the
             // missing bytes are.
             raw::sendAll(fd, "HTTP/1.1 200 OK\r\nContent-Length: 300000000\r\n\r\n2026");
         },
         "larger"},
        {"an endless chunked body",
         [](int fd, const std::atomic<bool>& stopping) {
             raw::sendAll(fd, "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n");
             // Chunk sizes are hexadecimal, so 1000 announces the 4096 bytes that follow. No total
             // is ever declared, and the limit has to be found by counting: 16 chunks make exactly
             // 64 KiB and the next one passes it.
             std::string chunk = "1000\r\n" + std::string(4096, 'y') + "\r\n";
             while (!stopping && raw::sendAll(fd, chunk)) {
             }
         },
         "larger"},
        {"a redirect to another host",
         [](int fd, const std::atomic<bool>&) {
             raw::sendAll(fd,
                          "HTTP/1.1 302 Found\r\nLocation: http://198.51.100.7/x\r\n"
                          "Content-Length: 0\r\n\r\n");
         },
         "another server"},
    };
    for (const Case& c : cases) {
        // Declared before the client, so it is destroyed after it; its destructor then tells the
        // script to stop and joins its thread.
        auto peer = server(c.play);
        engine::HttpClientOptions options;
        options.lockstep = true;
        options.deadline = 300ms;
        options.maxAnswerBytes = 64 * 1024;
        auto client = engine::createHttpClient(options);
        std::optional<engine::HttpResponse> got;
        client->get(peer.url("/BrightmoorTime.php"),
                    [&](const engine::HttpResponse& r) { got = r; });
        auto before = std::chrono::steady_clock::now();
        // In lockstep this call blocks until the request is settled, so the time around it is the
        // time a caller would lose. The bound of 1500 ms leaves slack over the 300 ms deadline for
        // a busy machine.
        client->poll();
        auto waited = std::chrono::steady_clock::now() - before;
        ASSERT_TRUE(got) << c.what;
        EXPECT_FALSE(got->succeeded()) << c.what;
        // Bytes that did arrive before the failure are not passed on as if they were an answer.
        EXPECT_TRUE(got->body.empty()) << c.what;
        EXPECT_NE(got->error.find(c.error), std::string::npos) << c.what << ": " << got->error;
        EXPECT_LT(waited, 1500ms) << c.what;
    }
}

TEST(HttpClient, ARedirectOnTheSameServerIsFollowed) {
    // The script needs its own listener's port, which is known only after construction. It is
    // stored before the first request goes out, and is atomic because the script reads it on
    // another thread.
    std::atomic<int> port{0};
    raw::Listener same([&](int fd, const std::atomic<bool>&) {
        std::string head = raw::readFor(fd, 30ms);
        std::string answer;
        // rfind with position 0 tests for a prefix. The space after the path makes it match the
        // whole target and not a longer one.
        if (head.rfind("GET /start ", 0) == 0)
            answer = "HTTP/1.1 302 Found\r\nLocation: /middle\r\n";
        else if (head.rfind("GET /middle ", 0) == 0)
            answer =
                "HTTP/1.1 301 Moved\r\nLocation: http://127.0.0.1:" + std::to_string(port.load()) +
                "/end\r\n";
        else
            answer = "HTTP/1.1 200 OK\r\nContent-Length: 19\r\n\r\n2026-12-23/13:45:10";
        // The two redirects are built without the end of their head; this adds an empty body's
        // length and the blank line. The 200 answer is already complete.
        if (answer.find("Location") != std::string::npos) answer += "Content-Length: 0\r\n\r\n";
        raw::sendAll(fd, answer);
    });
    port = same.port();
    // Another port of the same host is another server.
    raw::Listener other([&](int fd, const std::atomic<bool>&) {
        raw::readFor(fd, 30ms);
        raw::sendAll(fd, "HTTP/1.1 302 Found\r\nLocation: " + same.url("/end") +
                             "\r\nContent-Length: 0\r\n\r\n");
    });
    engine::HttpClientOptions options;
    options.lockstep = true;
    auto client = engine::createHttpClient(options);
    std::vector<engine::HttpResponse> got;
    auto keep = [&](const engine::HttpResponse& r) { got.push_back(r); };
    // Goes /start, /middle, /end: the first hop is a relative Location, the second a full URL with
    // the same host and port, and both must be followed.
    client->get(same.url("/start"), keep);
    client->get(other.url("/start"), keep);
    client->poll();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_TRUE(got[0].succeeded()) << got[0].error;
    EXPECT_EQ(got[0].body, "2026-12-23/13:45:10");
    EXPECT_FALSE(got[1].succeeded());
    EXPECT_NE(got[1].error.find("another server"), std::string::npos) << got[1].error;
}

TEST(RequestWorker, EveryJobIsAnsweredOnceWhateverItThrows) {
    engine::RequestWorker worker(/*lockstep=*/true);
    std::vector<std::string> answers;
    // Builds a completion that records its text when run. The text is copied because the
    // completion outlives this call; the vector is held by reference.
    auto answer = [&](std::string what) { return [&answers, what] { answers.push_back(what); }; };
    auto failed = [&](const std::string& why) { answers.push_back("failed: " + why); };
    worker.submit([&] { return engine::RequestWorker::Completion(answer("ok")); }, failed);
    worker.submit([]() -> engine::RequestWorker::Completion { throw std::logic_error("bad"); },
                  failed);
    // An int has no what() to quote, so only the "failed: " prefix is checked for this job.
    worker.submit([]() -> engine::RequestWorker::Completion { throw 42; }, failed);
    // An empty completion leaves nothing to run, and must count as a failure so that the job still
    // gets its one answer.
    worker.submit([] { return engine::RequestWorker::Completion(); }, failed);
    worker.poll();
    ASSERT_EQ(answers.size(), 4u);
    EXPECT_EQ(answers[0], "ok");
    EXPECT_EQ(answers[1], "failed: bad");
    EXPECT_EQ(answers[2].rfind("failed: ", 0), 0u) << answers[2];
    EXPECT_EQ(answers[3].rfind("failed: ", 0), 0u) << answers[3];
    EXPECT_EQ(worker.outstanding(), 0u);
}

TEST(RequestWorker, GoingAwayBreaksOffARequestThatIsJustStarting) {
    // A server that takes connections and never answers: without the interrupt, a request
    // waits out its full timeouts.
    raw::Listener silent([](int, const std::atomic<bool>& stopping) { raw::nap(60s, stopping); });
    // The spread of delays, from none to 20 ms, lets the client go away at different moments of a
    // request's start.
    for (auto delay : {0us, 50us, 200us, 1000us, 3000us, 20000us}) {
        engine::HttpClientOptions options;
        // Both limits are far above the 1 s allowed below, so only breaking the request off can
        // pass. The listener outlives the client, so the peer's closing can't end the wait either.
        options.readTimeout = 30s;
        options.deadline = 30s;
        auto client = engine::createHttpClient(options);
        bool called = false;
        client->get(silent.url("/"), [&](const engine::HttpResponse&) { called = true; });
        std::this_thread::sleep_for(delay);
        auto before = std::chrono::steady_clock::now();
        client.reset();
        EXPECT_LT(std::chrono::steady_clock::now() - before, 1s) << delay.count() << " us";
        // A request dropped with its client is not answered at all, not even with a failure.
        EXPECT_FALSE(called);
    }
}
