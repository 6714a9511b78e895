// Behind a load balancer: the PROXY header read strictly (both versions), only from the
// trusted proxies, and the real client it names is the one the per-address limits and the
// log see.
#include <gtest/gtest.h>

#include <mutex>

#include "services/backend/address_set.h"
#include "services/backend/backend_wire.h"
#include "services/backend/proxy_header.h"
#include "tests/backend/raw_peer.h"
#include "tests/backend/started_host.h"

namespace backend = services::backend;
using namespace std::chrono_literals;
using State = backend::ProxyHeader::State;

namespace {

const std::string kSignature("\r\n\r\n\0\r\nQUIT\n", 12);

// A version 2 header: PROXY (or LOCAL) over TCP/IPv4 from `source`, with `extra` bytes of
// extensions after the addresses.
std::string v2(const std::string& source, bool local = false, size_t extra = 0) {
    std::string h = kSignature;
    h += static_cast<char>(local ? 0x20 : 0x21);
    h += static_cast<char>(0x11);
    size_t length = 12 + extra;
    h += static_cast<char>(length >> 8);
    h += static_cast<char>(length & 0xFF);
    in_addr a{};
    ::inet_pton(AF_INET, source.c_str(), &a);
    h.append(reinterpret_cast<const char*>(&a), 4);
    ::inet_pton(AF_INET, "127.0.0.1", &a);
    h.append(reinterpret_cast<const char*>(&a), 4);
    h += std::string("\x9c\x40\x1f\x90", 4);  // ports 40000 and 8080
    h += std::string(extra, '\x04');
    return h;
}

std::string v2six(const std::string& source) {
    std::string h = kSignature + std::string("\x21\x21\x00\x24", 4);
    in6_addr a{};
    ::inet_pton(AF_INET6, source.c_str(), &a);
    h.append(reinterpret_cast<const char*>(&a), 16);
    ::inet_pton(AF_INET6, "::1", &a);
    h.append(reinterpret_cast<const char*>(&a), 16);
    return h + std::string("\x9c\x40\x1f\x90", 4);
}

}  // namespace

TEST(ProxyHeader, ReadsBothVersionsAndRefusesWhatIsNotOne) {
    struct Case {
        std::string bytes;
        State state;
        std::string source;
        size_t length;
    };
    const std::string v1 = "PROXY TCP4 203.0.113.7 127.0.0.1 40000 8080\r\n";
    const std::string v1six = "PROXY TCP6 2001:db8::7 ::1 40000 8080\r\n";
    std::string mapped = v2six("::ffff:198.51.100.4");
    std::string badVersion = v2("10.0.0.1");
    badVersion[12] = 0x31;
    std::string datagram = v2("10.0.0.1");
    datagram[13] = 0x12;
    std::string shortAddresses = kSignature + std::string(
                                                  "\x21\x11\x00\x04"
                                                  "abcd",
                                                  8);
    const Case cases[] = {
        {v2("10.1.2.3") + "GET /", State::Done, "10.1.2.3", 28},
        {v2("10.1.2.3", false, 40), State::Done, "10.1.2.3", 68},  // extensions are skipped
        {v2six("2001:db8::1"), State::Done, "2001:db8::1", 52},
        {mapped, State::Done, "198.51.100.4", 52},
        {v2("10.1.2.3", true), State::Done, "", 28},  // LOCAL: the proxy's own check
        {v1 + "GET /", State::Done, "203.0.113.7", v1.size()},
        {v1six, State::Done, "2001:db8::7", v1six.size()},
        {"PROXY UNKNOWN\r\n", State::Done, "", 15},
        // Cut short anywhere: more is needed.
        {kSignature.substr(0, 5), State::NeedMore, "", 0},
        {v2("10.1.2.3").substr(0, 20), State::NeedMore, "", 0},
        {v1.substr(0, 30), State::NeedMore, "", 0},
        {"PROX", State::NeedMore, "", 0},
        // Not a header, or not a sound one.
        {"GET / HTTP/1.1\r\n\r\n", State::Invalid, "", 0},
        {badVersion, State::Invalid, "", 0},
        {datagram, State::Invalid, "", 0},
        {shortAddresses, State::Invalid, "", 0},
        {v2("10.1.2.3", false, 4000), State::Invalid, "", 0},
        {"PROXY TCP4 203.0.113.7 127.0.0.1 40000\r\n", State::Invalid, "", 0},
        {"PROXY TCP4 203.0.113.777 127.0.0.1 1 2\r\n", State::Invalid, "", 0},
        {"PROXY TCP4 2001:db8::7 127.0.0.1 1 2\r\n", State::Invalid, "", 0},
        {"PROXY TCP4 203.0.113.7 127.0.0.1 1 65536\r\n", State::Invalid, "", 0},
        {"PROXY TCP4  203.0.113.7 127.0.0.1 1 2\r\n", State::Invalid, "", 0},
        {"PROXY TCP4 203.0.113.7 127.0.0.1 1 2" + std::string(100, ' '), State::Invalid, "", 0},
    };
    for (const Case& c : cases) {
        backend::ProxyHeader h = backend::readProxyHeader(c.bytes);
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        EXPECT_EQ(h.state, c.state) << h.why;
        if (c.state != State::Done) continue;
        EXPECT_EQ(h.source, c.source);
        EXPECT_EQ(h.length, c.length);
    }
}

TEST(AddressSet, MatchesAddressesAndNetworksOfEitherFamily) {
    std::string error;
    auto set =
        backend::AddressSet::parse("127.0.0.1,10.0.0.0/8,2001:db8::/32,192.168.1.7/31", error);
    ASSERT_TRUE(set) << error;
    for (const char* in : {"127.0.0.1", "::ffff:127.0.0.1", "10.200.3.4", "2001:db8:ffff::1",
                           "192.168.1.6", "192.168.1.7"})
        EXPECT_TRUE(set->contains(in)) << in;
    for (const char* out : {"127.0.0.2", "11.0.0.1", "2001:db9::1", "192.168.1.8", "::1", "", "x"})
        EXPECT_FALSE(set->contains(out)) << out;
    EXPECT_TRUE(backend::AddressSet::loopback().contains("127.8.9.10"));
    EXPECT_TRUE(backend::AddressSet::loopback().contains("::1"));
    for (const char* bad :
         {"", "10.0.0.0/33", "10.0.0.0/", "10.0.0.0/8x", "host.example", "127.0.0.1,", "::1/129"}) {
        error.clear();
        EXPECT_FALSE(backend::AddressSet::parse(bad, error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

namespace {

const std::string kLogin = R"({"titleId":"TITLE","customId":"pc","createAccount":true})";

std::string login(bool close = false) {
    return "POST " + std::string(backend::wire::kLoginCustomId) +
           " HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n" +
           (close ? "Connection: close\r\n" : "") +
           "Content-Length: " + std::to_string(kLogin.size()) + "\r\n\r\n" + kLogin;
}

std::string status(const std::string& answer) {
    return answer.substr(0, std::min<size_t>(12, answer.size()));
}

// A server whose trusted proxy is 127.0.0.1; tests play other clients from 127.0.0.2 on.
struct ProxiedServer : testing_support::StartedHost {
    explicit ProxiedServer(backend::ServerOptions o) : StartedHost(std::move(o), {3, 1}) {}
    static backend::ServerOptions options() {
        backend::ServerOptions o;
        o.threads = 2;
        o.requestTimeout = 300ms;
        o.idleTimeout = 5s;
        o.maxConnectionsPerAddress = 2;
        std::string error;
        o.trustedProxies = *backend::AddressSet::parse("127.0.0.1", error);
        return o;
    }
};

}  // namespace

TEST(ProxiedServer, TheLimitsAndTheLogSeeTheClientTheProxyNames) {
    std::mutex m;
    std::vector<std::string> lines;
    backend::ServerOptions o = ProxiedServer::options();
    o.log = [&](const std::string& line) {
        std::lock_guard<std::mutex> lock(m);
        lines.push_back(line);
    };
    ProxiedServer s(o);
    // The proxy holds more connections than one address may: they are many clients'.
    std::vector<int> held;
    for (int i = 0; i < 4; ++i) {
        int fd = raw::connectTo(s.port(), "127.0.0.1");
        raw::sendAll(fd, v2("198.51.100." + std::to_string(10 + i)));
        held.push_back(fd);
    }
    // One client through the proxy: its third connection is over its cap of two.
    std::vector<int> client;
    for (int i = 0; i < 3; ++i) {
        int fd = raw::connectTo(s.port(), "127.0.0.1");
        raw::sendAll(fd, v2("203.0.113.5") + login());
        client.push_back(fd);
    }
    EXPECT_EQ(status(raw::readAnswer(client[0], 1s)), "HTTP/1.1 200");
    EXPECT_EQ(status(raw::readAnswer(client[1], 1s)), "HTTP/1.1 200");
    std::string third = raw::readAnswer(client[2], 1s);
    EXPECT_EQ(status(third), "HTTP/1.1 503") << third;
    EXPECT_NE(third.find(backend::wire::kServiceBusy), std::string::npos);
    EXPECT_TRUE(raw::closedWithin(client[2], 1s));
    // Its logins are its own to spend (three at once): the fourth is limited, while another
    // client behind the same proxy still logs in. Version 1 headers count the same.
    raw::sendAll(client[0], login());
    EXPECT_EQ(status(raw::readAnswer(client[0], 1s)), "HTTP/1.1 200");
    raw::sendAll(client[1], login());
    EXPECT_EQ(status(raw::readAnswer(client[1], 1s)), "HTTP/1.1 429");
    int other = raw::connectTo(s.port(), "127.0.0.1");
    raw::sendAll(other, "PROXY TCP4 203.0.113.6 127.0.0.1 40000 8080\r\n" + login(true));
    EXPECT_EQ(status(raw::readAnswer(other, 1s)), "HTTP/1.1 200");
    for (int fd : client)
        ::close(fd);
    for (int fd : held)
        ::close(fd);
    ::close(other);
    s.server.stop();
    std::lock_guard<std::mutex> lock(m);
    ASSERT_EQ(lines.size(), 5u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NE(lines[i].find(" 203.0.113.5"), std::string::npos) << lines[i];
    EXPECT_NE(lines[4].find(" 203.0.113.6"), std::string::npos) << lines[4];
}

TEST(ProxiedServer, OnlyTrustedProxiesMayNameTheClient) {
    ProxiedServer s(ProxiedServer::options());
    auto answerTo = [&](const char* from, const std::string& bytes) {
        int fd = raw::connectTo(s.port(), from);
        raw::sendAll(fd, bytes);
        std::string answer = raw::readAnswer(fd, 1s);
        bool closed = raw::closedWithin(fd, 1s);
        ::close(fd);
        return std::pair{answer, closed};
    };
    // The trusted proxy without a header, with a broken one, or too slow with it: closed
    // without a word (it is not a client to answer).
    for (const std::string& bytes :
         {login(true), "PROXY TCP4 bad\r\n" + login(true), v2("10.0.0.1").substr(0, 14)}) {
        auto [answer, closed] = answerTo("127.0.0.1", bytes);
        EXPECT_EQ(answer, "") << testing::PrintToString(bytes);
        EXPECT_TRUE(closed);
    }
    // LOCAL (the proxy's health check) is the proxy itself speaking.
    auto [local, closed] = answerTo("127.0.0.1", v2("10.0.0.1", true) + login(true));
    EXPECT_EQ(status(local), "HTTP/1.1 200") << local;
    // Anyone else's header is no header: the request fails as HTTP and is not served.
    for (const std::string& bytes :
         {v2("10.0.0.1") + login(true),
          "PROXY TCP4 10.0.0.1 127.0.0.1 40000 8080\r\n" + login(true)}) {
        auto [answer, shut] = answerTo("127.0.0.2", bytes);
        EXPECT_EQ(status(answer), "HTTP/1.1 400") << answer;
        EXPECT_TRUE(shut);
    }
    // And a plain client from elsewhere is served as before.
    EXPECT_EQ(status(answerTo("127.0.0.2", login(true)).first), "HTTP/1.1 200");
}
