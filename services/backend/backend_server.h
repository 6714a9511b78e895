#pragma once
// The back-end over HTTP: serves a BackendApi on an event loop and its own handler threads
// until stopped (event_http_server.h). Plain HTTP: bound to loopback by default; a public
// server belongs behind a TLS proxy. Besides the game's calls it answers the health check
// (/healthz) and the metrics (/metrics) of whoever runs it.
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "services/backend/backend_api.h"
#include "services/backend/event_http_server.h"
#include "services/backend/server_metrics.h"

namespace services::backend {

struct ServerOptions {
    std::string bindAddress = "127.0.0.1";
    int port = 0;  // 0: any free port (see port())
    int threads = 4;
    size_t maxBodyBytes = 256 * 1024;
    // The whole request, head and body, from its first byte.
    std::chrono::milliseconds requestTimeout{10000};
    std::chrono::milliseconds idleTimeout{5000};
    // How long one connection is kept alive, however busy (see EventServerOptions).
    std::chrono::milliseconds connectionLifetime{60000};
    size_t maxConnections = 20000;
    size_t maxConnectionsPerAddress = 128;
    // Load balancers in front of the server: their connections name the real client in a
    // PROXY header, which the per-address limits and the log then go by.
    AddressSet trustedProxies;
    // Who may read /metrics (the real client, behind a proxy).
    AddressSet metricsFrom = AddressSet::loopback();
    // Whether the database answers now, for /healthz; none: the server alone is asked.
    std::function<bool()> healthy;
    // One line per request (method, path, status, time taken, client address) and per
    // failure; never a body or a token. None: quiet.
    std::function<void(const std::string&)> log;
};

class BackendServer {
  public:
    BackendServer(BackendApi& api, ServerOptions options);
    ~BackendServer();
    BackendServer(const BackendServer&) = delete;
    BackendServer& operator=(const BackendServer&) = delete;

    // Binds and starts serving; returns once the server answers. False with `error` set
    // when the address can't be bound.
    bool start(std::string& error);
    void stop();
    int port() const { return port_; }
    // "http://address:port"
    std::string baseUrl() const;

  private:
    // The answers of the server's own routes, or nothing for a call of the game's.
    std::optional<HttpAnswer> serveOwn(const HttpRequest& request, const std::string& address);

    ServerOptions options_;
    BackendApi& api_;
    ServerMetrics metrics_;
    std::mutex logMutex_;  // options.log is called one line at a time
    std::unique_ptr<EventHttpServer> http_;
    int port_ = 0;
};

}  // namespace services::backend
