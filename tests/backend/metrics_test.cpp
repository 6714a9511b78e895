// The operators' routes: the health check follows the database, and the metrics are well
// formed, count what happened, and are shown only to the addresses allowed to see them.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <regex>
#include <sstream>

#include "services/backend/backend_wire.h"
#include "tests/backend/raw_peer.h"
#include "tests/backend/started_host.h"

namespace backend = services::backend;
using namespace std::chrono_literals;

namespace {

std::string request(const std::string& method, const std::string& path,
                    const std::string& body = "") {
    return method + " " + path + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n" +
           "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

struct Host : testing_support::StartedHost {
    explicit Host(backend::ServerOptions o) : StartedHost(std::move(o), {2, 1}) {}
    // The answer to one request on its own connection, from `source`, after `preamble`.
    std::string ask(const std::string& text, const char* source = "127.0.0.1",
                    const std::string& preamble = "") {
        int fd = raw::connectTo(server.port(), source);
        raw::sendAll(fd, preamble + text);
        std::string answer = raw::readAnswer(fd, 2s);
        ::close(fd);
        return answer;
    }
};

std::string bodyOf(const std::string& answer) {
    size_t at = answer.find("\r\n\r\n");
    return at == std::string::npos ? "" : answer.substr(at + 4);
}

// Every sample of the text by its name and labels, checking the format on the way: each
// metric's HELP and TYPE come before its samples, counters end in _total, and every line
// is a comment or "name{labels} value".
std::map<std::string, double> samples(const std::string& text) {
    std::map<std::string, double> out;
    std::map<std::string, std::string> types;
    std::regex line(R"(([a-z_]+)(\{[a-z_]+="[^"]*"(,[a-z_]+="[^"]*")*\})? ([0-9.e+-]+))");
    std::regex type(R"(# TYPE ([a-z_]+) (counter|gauge|histogram))");
    std::istringstream in(text);
    std::string l;
    std::string helped;
    while (std::getline(in, l)) {
        std::smatch m;
        if (l.rfind("# HELP ", 0) == 0) {
            helped = l.substr(7, l.find(' ', 7) - 7);
        } else if (std::regex_match(l, m, type)) {
            EXPECT_EQ(m[1].str(), helped) << "TYPE without its HELP: " << l;
            types[m[1]] = m[2];
            if (m[2] == "counter") {
                EXPECT_TRUE(m[1].str().ends_with("_total")) << l;
            }
        } else if (std::regex_match(l, m, line)) {
            std::string name = m[1];
            std::string family = std::regex_replace(name, std::regex("_(bucket|sum|count)$"), "");
            EXPECT_TRUE(types.count(name) || types[family] == "histogram") << "untyped: " << l;
            out[name + m[2].str()] = std::stod(m[4]);
        } else {
            ADD_FAILURE() << "not exposition format: " << l;
        }
    }
    return out;
}

}  // namespace

TEST(OperatorRoutes, TheHealthCheckFollowsTheDatabase) {
    std::atomic<bool> up{true};
    backend::ServerOptions o;
    o.healthy = [&] { return up.load(); };
    Host h(o);
    std::string answer = h.ask(request("GET", backend::wire::kHealth));
    EXPECT_EQ(answer.rfind("HTTP/1.1 200", 0), 0u) << answer;
    EXPECT_EQ(bodyOf(answer), "ok\n");
    up = false;
    EXPECT_EQ(h.ask(request("GET", backend::wire::kHealth)).rfind("HTTP/1.1 503", 0), 0u);
    o.healthy = []() -> bool { throw std::runtime_error("connection lost"); };
    Host throwing(o);
    EXPECT_EQ(throwing.ask(request("GET", backend::wire::kHealth)).rfind("HTTP/1.1 503", 0), 0u);
    EXPECT_EQ(h.ask(request("POST", backend::wire::kHealth)).rfind("HTTP/1.1 405", 0), 0u);
}

TEST(OperatorRoutes, MetricsCountRequestsLatenciesAndRefusals) {
    backend::ServerOptions o;
    o.maxConnectionsPerAddress = 64;
    std::string error;
    o.trustedProxies = *backend::AddressSet::parse("127.0.0.1", error);
    Host h(o);
    const std::string login = R"({"titleId":"TITLE","customId":"m","createAccount":true})";
    // From a client behind the proxy: two logins, then one over its rate.
    std::string via = "PROXY TCP4 127.0.0.9 127.0.0.1 40000 8080\r\n";
    for (int i = 0; i < 3; ++i)
        h.ask(request("POST", backend::wire::kLoginCustomId, login), "127.0.0.1", via);
    h.ask(request("POST", backend::wire::kGetUserData, "{}"), "127.0.0.2");  // no session
    h.ask(request("GET", "/no/such/call"), "127.0.0.2");
    h.ask(request("GET", backend::wire::kHealth), "127.0.0.2");
    h.ask(request("GET", backend::wire::kMetrics), "127.0.0.1");  // no PROXY header: closed
    int open = raw::connectTo(h.server.port(), "127.0.0.3");      // one stays open

    std::string answer = h.ask(request("GET", backend::wire::kMetrics), "127.0.0.2");
    ASSERT_EQ(answer.rfind("HTTP/1.1 200", 0), 0u) << answer;
    EXPECT_NE(answer.find("Content-Type: text/plain; version=0.0.4"), std::string::npos);
    auto m = samples(bodyOf(answer));
    auto at = [&](const std::string& key) {
        EXPECT_TRUE(m.count(key)) << key;
        return m[key];
    };
    EXPECT_EQ(at(R"(cafe_backend_requests_total{call="login_custom_id",status="200"})"), 2);
    EXPECT_EQ(at(R"(cafe_backend_requests_total{call="login_custom_id",status="429"})"), 1);
    EXPECT_EQ(at(R"(cafe_backend_requests_total{call="get_user_data",status="401"})"), 1);
    EXPECT_EQ(at(R"(cafe_backend_requests_total{call="other",status="404"})"), 1);
    EXPECT_EQ(at(R"(cafe_backend_requests_total{call="healthz",status="200"})"), 1);
    EXPECT_EQ(at(R"(cafe_backend_rejected_total{reason="login_rate"})"), 1);
    EXPECT_EQ(at(R"(cafe_backend_rejected_total{reason="bad_proxy_header"})"), 1);
    EXPECT_EQ(at(R"(cafe_backend_sessions_issued_total{kind="login"})"), 2);
    EXPECT_EQ(at("cafe_backend_internal_errors_total"), 0);
    EXPECT_GE(at("cafe_backend_open_connections"), 2);  // the open one and this scrape
    // The login latency histogram: cumulative buckets ending at +Inf, equal to its count.
    const std::string d = "cafe_backend_request_duration_seconds";
    double last = 0;
    for (const char* le : {"0.0005", "0.001", "0.01", "0.1", "1", "10", "+Inf"}) {
        double n = at(d + R"(_bucket{call="login_custom_id",le=")" + le + "\"}");
        EXPECT_GE(n, last) << le;
        last = n;
    }
    EXPECT_EQ(last, 3);
    EXPECT_EQ(at(d + R"(_count{call="login_custom_id"})"), 3);
    EXPECT_GT(at(d + R"(_sum{call="login_custom_id"})"), 0);
    ::close(open);
}

TEST(OperatorRoutes, MetricsAreShownOnlyToTheAllowedAddresses) {
    backend::ServerOptions o;
    std::string error;
    o.trustedProxies = *backend::AddressSet::parse("127.0.0.1", error);
    o.metricsFrom = *backend::AddressSet::parse("127.0.0.2,10.1.0.0/16", error);
    Host h(o);
    auto asked = [&](const char* from, const std::string& via = "") {
        return h.ask(request("GET", backend::wire::kMetrics), from, via).substr(0, 12);
    };
    EXPECT_EQ(asked("127.0.0.2"), "HTTP/1.1 200");
    EXPECT_EQ(asked("127.0.0.3"), "HTTP/1.1 403");
    // Behind the proxy it is the client that counts, not the proxy's own address.
    EXPECT_EQ(asked("127.0.0.1", "PROXY TCP4 10.1.2.3 127.0.0.1 1 2\r\n"), "HTTP/1.1 200");
    EXPECT_EQ(asked("127.0.0.1", "PROXY TCP4 203.0.113.1 127.0.0.1 1 2\r\n"), "HTTP/1.1 403");
    // By default, loopback only.
    Host plain{backend::ServerOptions{}};
    EXPECT_EQ(plain.ask(request("GET", backend::wire::kMetrics), "127.0.0.4").substr(0, 12),
              "HTTP/1.1 200");
}
