#pragma once
// An HTTP/1.1 server on one event loop (epoll) with a pool of handler threads. Connections
// cost the loop nothing while they wait, so thousands of idle keep-alive connections and
// clients that trickle their bytes hold no thread; a handler thread is taken only by a
// request that has arrived whole. Every request must arrive whole within its deadline,
// its body within the size limit (declared or chunked, checked while it is read); each
// client address holds a bounded number of connections, and idle connections are let go
// sooner when the server is crowded. Behind a load balancer, the connections from the
// trusted proxies start with a PROXY header naming the real client, and the per-address
// limits and the log see that client.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "services/backend/address_set.h"
#include "services/backend/http_request_reader.h"

namespace services::backend {

struct HttpAnswer {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    std::vector<std::pair<std::string, std::string>> headers;  // more headers
};

struct EventServerOptions {
    std::string bindAddress = "127.0.0.1";
    int port = 0;     // 0: any free port
    int threads = 4;  // handler threads
    ReaderLimits limits;
    // From a request's first byte to its last (head and body).
    std::chrono::milliseconds requestTimeout{10000};
    // A kept-alive connection waiting for its next request; the shorter one while more
    // than `crowdedConnections` are open.
    std::chrono::milliseconds idleTimeout{5000};
    std::chrono::milliseconds crowdedIdleTimeout{500};
    // A connection open this long is closed after its next answer (which says so): the
    // client opens another, which a load balancer may give to another instance, so one
    // started again after a crash takes its share of busy clients too.
    std::chrono::milliseconds connectionLifetime{60000};
    // For the client to take an answer.
    std::chrono::milliseconds writeTimeout{10000};
    size_t maxConnections = 20000;
    size_t crowdedConnections = 15000;
    size_t maxConnectionsPerAddress = 128;
    // Requests waiting for a handler thread; past it, a request is answered 503 at once.
    size_t maxQueuedRequests = 2048;
    // Peers whose connections must open with a PROXY header (v2 or v1); one that doesn't is
    // closed. Anyone else's header is read as HTTP, and fails as such.
    AddressSet trustedProxies;
};

// Why the HTTP layer turned a connection or a request away before any handler saw it.
enum class Refused {
    TooManyConnections,  // the server's cap
    TooManyFromAddress,  // one client address's cap
    BadProxyHeader,      // from a trusted proxy, without a valid header in time
    Malformed,           // not HTTP the reader accepts
    TooLarge,
    Timeout,  // did not arrive whole within the request's deadline
    Busy,     // every handler thread taken and the queue full
    Count
};
const char* refusedName(Refused why);

// What the HTTP layer counts as it goes, read by the metrics at any time.
struct HttpCounters {
    std::atomic<uint64_t> open{0};  // connections now
    std::atomic<uint64_t> refused[static_cast<size_t>(Refused::Count)] = {};
    std::atomic<uint64_t> handlerFailures{0};  // a handler threw
    void count(Refused why) {
        refused[static_cast<size_t>(why)].fetch_add(1, std::memory_order_relaxed);
    }
};

// What the log hears of each request: never a body or a header.
struct RequestRecord {
    std::string method;
    std::string path;
    std::string address;
    int status = 0;
    std::chrono::microseconds took{0};  // from its first byte to its answer
};

class EventHttpServer {
  public:
    // Runs on a handler thread; the peer's address is given for per-address limits.
    using Handler = std::function<HttpAnswer(const HttpRequest&, const std::string& address)>;
    // The answer to a request refused before any handler saw it (status and why).
    using Refusal = std::function<HttpAnswer(int status, const std::string& reason)>;
    // Called once per answer, before it is sent, from the loop or a handler thread: calls may
    // come at the same time.
    using Logger = std::function<void(const RequestRecord&)>;

    EventHttpServer(EventServerOptions options, Handler handler, Refusal refusal, Logger log);
    ~EventHttpServer();
    EventHttpServer(const EventHttpServer&) = delete;
    EventHttpServer& operator=(const EventHttpServer&) = delete;

    // Binds and starts; false with `error` set when the address can't be bound.
    bool start(std::string& error);
    // Stops taking connections, lets the handlers under way finish, and closes everything.
    void stop();
    int port() const { return port_; }
    const HttpCounters& counters() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int port_ = 0;
};

}  // namespace services::backend
