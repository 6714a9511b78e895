// The back-end's HTTP layer against clients that misbehave on purpose: slow ones cut off at
// the request's deadline without holding anyone else up, bodies refused once they pass the
// limit (declared or chunked), a bounded number of connections per address, idle ones let
// go, and the request log's timings.
#include <gtest/gtest.h>

#include <regex>

#include "services/backend/backend_host.h"
#include "services/backend/backend_wire.h"
#include "tests/backend/raw_peer.h"

namespace backend = services::backend;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

const std::string kLogin = R"({"titleId":"TITLE","customId":"pc","createAccount":true})";

std::string post(const std::string& path, const std::string& body, bool close = false) {
    return "POST " + path + " HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n" +
           (close ? "Connection: close\r\n" : "") +
           "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

struct Server : backend::BackendHost {
    explicit Server(backend::ServerOptions o) : BackendHost(":memory:", settings(), std::move(o)) {
        std::string error;
        EXPECT_TRUE(server.start(error)) << error;
    }
    static backend::ApiSettings settings() {
        backend::ApiSettings s;
        s.titleId = "TITLE";
        return s;
    }
    int port() { return server.port(); }
};

backend::ServerOptions quick() {
    backend::ServerOptions o;
    o.threads = 2;
    o.requestTimeout = 300ms;
    o.idleTimeout = 300ms;
    o.maxConnectionsPerAddress = 8;
    return o;
}

// One call on its own connection; its answer and how long it took.
std::pair<std::string, Clock::duration> call(int port, const std::string& request,
                                             const char* source = nullptr) {
    int fd = raw::connectTo(port, source);
    auto start = Clock::now();
    raw::sendAll(fd, request);
    std::string answer = raw::readAnswer(fd, 2s);
    auto took = Clock::now() - start;
    ::close(fd);
    return {answer, took};
}

}  // namespace

TEST(Server, SlowClientsAreCutOffAtTheDeadlineAndHoldNobodyUp) {
    Server s(quick());
    // Sixteen clients from two addresses, each trickling a header line byte by byte, and one
    // that sends nothing: twice the handler threads eight times over.
    std::vector<int> slow;
    for (int i = 0; i < 16; ++i) {
        int fd = raw::connectTo(s.port(), i % 2 ? "127.0.0.2" : "127.0.0.3");
        ASSERT_GE(fd, 0);
        raw::sendAll(fd, "POST /v1/login/custom-id HTTP/1.1\r\nX-Slow: ");
        slow.push_back(fd);
    }
    int silent = raw::connectTo(s.port(), "127.0.0.4");
    auto start = Clock::now();
    bool answeredMeanwhile = false;
    while (Clock::now() - start < 200ms) {
        for (int fd : slow)
            raw::sendAll(fd, "a");
        auto [answer, took] = call(s.port(), post(backend::wire::kLoginCustomId, kLogin, true));
        EXPECT_EQ(answer.rfind("HTTP/1.1 200", 0), 0u) << answer;
        EXPECT_LT(took, 100ms);
        answeredMeanwhile = true;
        std::this_thread::sleep_for(20ms);
    }
    EXPECT_TRUE(answeredMeanwhile);
    // Past the deadline each slow client is told so and let go, however it kept trickling.
    for (int fd : slow) {
        raw::sendAll(fd, "a");
        std::string answer = raw::readAnswer(fd, 1s);
        EXPECT_EQ(answer.rfind("HTTP/1.1 408", 0), 0u) << answer;
        EXPECT_NE(answer.find(backend::wire::kRequestTimeout), std::string::npos);
        EXPECT_TRUE(raw::closedWithin(fd, 1s));
        ::close(fd);
    }
    EXPECT_TRUE(raw::closedWithin(silent, 1s));
    ::close(silent);
}

TEST(Server, BodiesAreRefusedOnceTheyPassTheLimitDeclaredOrChunked) {
    Server s(quick());
    // Declared: refused before a byte of the body is sent.
    auto [declared, took] =
        call(s.port(), "POST /v1/login/custom-id HTTP/1.1\r\nContent-Length: 104857600\r\n\r\n");
    EXPECT_EQ(declared.rfind("HTTP/1.1 413", 0), 0u) << declared;
    EXPECT_NE(declared.find(backend::wire::kRequestTooLarge), std::string::npos);
    // Chunked: the client sends 1 MiB chunks for as long as the server takes them.
    int fd = raw::connectTo(s.port());
    raw::sendAll(fd, "POST /v1/login/custom-id HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n");
    std::string chunk = "100000\r\n" + std::string(1 << 20, '[') + "\r\n";
    size_t sent = 0;
    std::string answer;
    while (sent < (100u << 20)) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 0) > 0) break;  // it has answered
        ssize_t n = ::send(fd, chunk.data(), chunk.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && errno != EAGAIN) break;
        if (n > 0) sent += static_cast<size_t>(n);
        if (n < 0) std::this_thread::sleep_for(1ms);
    }
    answer = raw::readAnswer(fd, 1s);
    ::close(fd);
    EXPECT_EQ(answer.rfind("HTTP/1.1 413", 0), 0u) << answer.substr(0, 200);
    // What the socket buffers hold at most, not the hundred megabytes.
    EXPECT_LT(sent, 16u << 20);
    // And the server still answers.
    EXPECT_EQ(
        call(s.port(), post(backend::wire::kLoginCustomId, kLogin)).first.rfind("HTTP/1.1 200", 0),
        0u);
}

TEST(Server, EachAddressHoldsABoundedNumberOfConnections) {
    backend::ServerOptions o = quick();
    o.idleTimeout = 10s;
    o.maxConnectionsPerAddress = 4;
    Server s(o);
    std::vector<int> mine;
    for (int i = 0; i < 4; ++i)
        mine.push_back(raw::connectTo(s.port(), "127.0.0.5"));
    // The fifth from that address is turned away at once; another address is not.
    int fifth = raw::connectTo(s.port(), "127.0.0.5");
    std::string refused = raw::readAnswer(fifth, 1s);
    EXPECT_EQ(refused.rfind("HTTP/1.1 503", 0), 0u) << refused;
    EXPECT_TRUE(raw::closedWithin(fifth, 1s));
    ::close(fifth);
    EXPECT_EQ(call(s.port(), post(backend::wire::kLoginCustomId, kLogin), "127.0.0.6")
                  .first.rfind("HTTP/1.1 200", 0),
              0u);
    // The four that are in are served, and keep their connection between calls.
    for (int round = 0; round < 2; ++round)
        for (int fd : mine) {
            raw::sendAll(fd, post(backend::wire::kLoginCustomId, kLogin));
            std::string answer = raw::readAnswer(fd, 1s);
            EXPECT_EQ(answer.rfind("HTTP/1.1 200", 0), 0u) << answer;
            EXPECT_NE(answer.find("Connection: keep-alive"), std::string::npos);
        }
    // One going away makes room for another.
    ::close(mine.back());
    mine.pop_back();
    std::this_thread::sleep_for(50ms);
    auto [again, took] = call(s.port(), post(backend::wire::kLoginCustomId, kLogin), "127.0.0.5");
    EXPECT_EQ(again.rfind("HTTP/1.1 200", 0), 0u) << again;
    for (int fd : mine)
        ::close(fd);
}

TEST(Server, IdleConnectionsCostNothingAndTheLogTimesEveryRequest) {
    std::mutex m;
    std::vector<std::string> lines;
    backend::ServerOptions o = quick();
    o.idleTimeout = 10s;
    o.maxConnectionsPerAddress = 100;
    o.log = [&](const std::string& line) {
        std::lock_guard<std::mutex> lock(m);
        lines.push_back(line);
    };
    Server s(o);
    std::vector<int> idle;
    for (int i = 0; i < 300; ++i)
        idle.push_back(raw::connectTo(s.port(), ("127.0.1." + std::to_string(1 + i % 5)).c_str()));
    for (int i = 0; i < 5; ++i) {
        auto [answer, took] = call(s.port(), post(backend::wire::kLoginCustomId, kLogin));
        EXPECT_EQ(answer.rfind("HTTP/1.1 200", 0), 0u) << answer;
        EXPECT_LT(took, 100ms);
    }
    for (int fd : idle)
        ::close(fd);
    s.server.stop();
    ASSERT_EQ(lines.size(), 5u);
    std::regex form(R"(POST /v1/login/custom-id 200 \d+\.\d ms 127\.0\.0\.1)");
    EXPECT_TRUE(std::regex_match(lines[0], form)) << lines[0];
}

TEST(Server, ABusyConnectionIsLetGoCleanlyOnceItHasLivedItsTime) {
    backend::ServerOptions o = quick();
    o.connectionLifetime = 400ms;
    Server s(o);
    const std::string health =
        std::string("GET ") + backend::wire::kHealth + " HTTP/1.1\r\nHost: x\r\n\r\n";
    int fd = raw::connectTo(s.port());
    auto opened = Clock::now();
    int served = 0;
    // Asked more often than the idle timeout lets a connection go: only its age ends it,
    // with an answer that says so, and nothing asked on it goes unanswered.
    for (;;) {
        ASSERT_LT(Clock::now() - opened, 3s);
        ASSERT_TRUE(raw::sendAll(fd, health));
        std::string answer = raw::readAnswer(fd, 1s);
        ASSERT_EQ(answer.rfind("HTTP/1.1 200", 0), 0u) << answer;
        ++served;
        if (answer.find("Connection: close") != std::string::npos) break;
        EXPECT_NE(answer.find("Connection: keep-alive"), std::string::npos) << answer;
        std::this_thread::sleep_for(50ms);
    }
    EXPECT_GE(Clock::now() - opened, 400ms);
    EXPECT_GE(served, 5);
    EXPECT_TRUE(raw::closedWithin(fd, 1s));
    ::close(fd);
}
