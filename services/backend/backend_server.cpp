/*
 * Puts the game's API calls behind HTTP. Each request goes first to serveOwn, which answers the
 * health and metrics paths; whatever it declines becomes an ApiRequest, with the bearer token
 * taken out of its header, and goes to the BackendApi. The constructor only wires the options and
 * callbacks into an EventHttpServer; the port opens in start(). Requests are handled and logged on
 * several threads at once, so the log callback runs under a mutex.
 */
#include "services/backend/backend_server.h"

#include <cstdio>

#include "engine/net/url.h"
#include "services/backend/backend_wire.h"

namespace services::backend {

namespace {

std::string bearerToken(const HttpRequest& req) {
    const std::string& h = req.header("authorization");
    const std::string prefix = "Bearer ";
    // The prefix is matched exactly, case and space included: "Bearer abc" gives "abc", and any
    // other text gives an empty string.
    return h.compare(0, prefix.size(), prefix) == 0 ? h.substr(prefix.size()) : std::string();
}

// What the HTTP layer refuses itself still answers in the API's error form.
HttpAnswer refusal(int status, const std::string& reason) {
    // The specific statuses are tested before the general split, or 503 would be reported as
    // kInternalError; a 431 ends as kInvalidRequest.
    const char* code = status == 413   ? wire::kRequestTooLarge
                       : status == 408 ? wire::kRequestTimeout
                       : status == 503 ? wire::kServiceBusy
                       : status >= 500 ? wire::kInternalError
                                       : wire::kInvalidRequest;
    HttpAnswer a{status, errorBody(code, reason), "application/json", {}};
    if (status == 503) a.headers.emplace_back("Retry-After", "1");
    return a;
}

std::string describe(const RequestRecord& r) {
    char took[32];
    // `took` counts microseconds: 1500 is printed as "1.5 ms".
    std::snprintf(took, sizeof took, "%.1f ms", static_cast<double>(r.took.count()) / 1000.0);
    return r.method + " " + r.path + " " + std::to_string(r.status) + " " + took + " " + r.address;
}

}  // namespace

BackendServer::BackendServer(BackendApi& api, ServerOptions options)
    : options_(std::move(options)), api_(api) {
    EventServerOptions o;
    o.bindAddress = options_.bindAddress;
    o.port = options_.port;
    o.threads = options_.threads > 0 ? options_.threads : 1;
    o.limits.maxBodyBytes = options_.maxBodyBytes;
    o.requestTimeout = options_.requestTimeout;
    o.idleTimeout = options_.idleTimeout;
    o.connectionLifetime = options_.connectionLifetime;
    o.maxConnections = options_.maxConnections;
    // With the default of 20000 this is 15000 connections; above it the event server stops keeping
    // connections alive after an answer.
    o.crowdedConnections = options_.maxConnections * 3 / 4;
    o.maxConnectionsPerAddress = options_.maxConnectionsPerAddress;
    o.trustedProxies = options_.trustedProxies;
    // Holds `this` and runs on the handler threads, so they must be joined before the members go.
    auto handle = [this](const HttpRequest& req, const std::string& address) {
        if (auto own = serveOwn(req, address)) return std::move(*own);
        ApiRequest r{req.method, req.path, bearerToken(req), req.body, address};
        ApiResponse a = api_.handle(r);
        return HttpAnswer{a.status, std::move(a.body), std::move(a.contentType),
                          std::move(a.headers)};
    };
    auto log = options_.log;
    auto logger = [this, log](const RequestRecord& r) {
        metrics_.record(r.path, r.status, r.took);
        // A load balancer asks every few seconds: only a failing check is news.
        if (log && !(r.path == wire::kHealth && r.status == 200)) {
            std::string line = describe(r);
            std::lock_guard<std::mutex> lock(logMutex_);  // the caller's log needn't be
            log(line);
        }
    };
    // Captures a copy of the log rather than `this`, because the hook stays in the api after this
    // server is gone.
    if (log) api.onInternalError = [log](const std::string& line) { log("error: " + line); };
    http_ = std::make_unique<EventHttpServer>(o, handle, refusal, logger);
}

std::optional<HttpAnswer> BackendServer::serveOwn(const HttpRequest& req,
                                                  const std::string& address) {
    bool health = req.path == wire::kHealth;
    // Nothing returned means the request is left for the API to answer.
    if (!health && req.path != wire::kMetrics) return std::nullopt;
    if (req.method != "GET")
        return HttpAnswer{405, errorBody(wire::kMethodNotAllowed, req.path + " is read with GET")};
    const char* text = "text/plain; charset=utf-8";
    if (health) {
        bool up = false;
        try {
            // With no check set, reaching this line already shows that the server answers.
            up = !options_.healthy || options_.healthy();
        } catch (const std::exception&) {
            up = false;  // a store that throws is not answering
        }
        return up ? HttpAnswer{200, "ok\n", text} : HttpAnswer{503, "database unavailable\n", text};
    }
    if (!options_.metricsFrom.contains(address))
        return HttpAnswer{403,
                          errorBody(wire::kNotAuthorized, "metrics are not served to " + address)};
    return HttpAnswer{200, metrics_.render(http_->counters(), api_.counters),
                      "text/plain; version=0.0.4; charset=utf-8"};
}

BackendServer::~BackendServer() {
    // Joins the threads while the metrics and the mutex their logger uses still exist.
    stop();
}

bool BackendServer::start(std::string& error) {
    if (!http_->start(error)) {
        port_ = 0;
        return false;
    }
    // Read after the bind, because with port 0 the system chooses the number.
    port_ = http_->port();
    return true;
}

void BackendServer::stop() {
    http_->stop();
}

std::string BackendServer::baseUrl() const {
    // A server on every address is reached on this machine's loopback one.
    const std::string& bound = options_.bindAddress;
    std::string host = bound == "0.0.0.0" ? "127.0.0.1" : bound == "::" ? "::1" : bound;
    return engine::Url{"http", host, port_, "/"}.origin();
}

}  // namespace services::backend
