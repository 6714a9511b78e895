#include "services/backend/backend_server.h"

#include <httplib.h>

#include <chrono>
#include <thread>

#include "engine/net/url.h"
#include "services/backend/backend_wire.h"

namespace services::backend {

struct BackendServer::Impl {
    BackendApi& api;
    httplib::Server server;
    std::thread thread;
    explicit Impl(BackendApi& a) : api(a) {}
};

namespace {

std::string bearerToken(const httplib::Request& req) {
    std::string h = req.get_header_value("Authorization");
    const std::string prefix = "Bearer ";
    return h.compare(0, prefix.size(), prefix) == 0 ? h.substr(prefix.size()) : std::string();
}

}  // namespace

BackendServer::BackendServer(BackendApi& api, ServerOptions options)
    : impl_(std::make_unique<Impl>(api)), options_(std::move(options)) {
    httplib::Server& s = impl_->server;
    int threads = options_.threads > 0 ? options_.threads : 1;
    s.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
    s.set_tcp_nodelay(true);
    s.set_keep_alive_max_count(1000);
    s.set_keep_alive_timeout(2);
    s.set_read_timeout(10);
    s.set_write_timeout(10);
    s.set_payload_max_length(options_.maxBodyBytes);

    BackendApi* api_ = &impl_->api;
    auto serve = [api_](const httplib::Request& req, httplib::Response& res) {
        ApiRequest r{req.method, req.path, bearerToken(req), req.body};
        ApiResponse a = api_->handle(r);
        res.status = a.status;
        res.set_content(a.body, a.contentType.c_str());
    };
    s.Get(".*", serve);
    s.Post(".*", serve);
    s.Put(".*", serve);
    s.Delete(".*", serve);
    s.Patch(".*", serve);
    // What httplib refuses itself (a body over the limit, a malformed request) still
    // answers in the API's error form.
    s.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (!res.body.empty()) return;
        if (res.status == 413)
            res.set_content(errorBody(wire::kRequestTooLarge, "the request body is too large"),
                            "application/json");
        else if (res.status >= 500)
            res.set_content(errorBody(wire::kInternalError, "the server could not do this"),
                            "application/json");
        else
            res.set_content(errorBody(wire::kInvalidRequest, "the request could not be read"),
                            "application/json");
    });
    if (options_.log) {
        auto log = options_.log;
        s.set_logger([log](const httplib::Request& req, const httplib::Response& res) {
            log(req.method + " " + req.path + " " + std::to_string(res.status));
        });
        impl_->api.onInternalError = [log](const std::string& line) { log("error: " + line); };
    }
}

BackendServer::~BackendServer() {
    stop();
}

bool BackendServer::start(std::string& error) {
    httplib::Server& s = impl_->server;
    if (options_.port == 0) {
        port_ = s.bind_to_any_port(options_.bindAddress);
    } else {
        port_ = s.bind_to_port(options_.bindAddress, options_.port) ? options_.port : -1;
    }
    if (port_ <= 0) {
        error = "can't listen on " + options_.bindAddress + ":" + std::to_string(options_.port) +
                " (in use, or not an address of this machine)";
        port_ = 0;
        return false;
    }
    impl_->thread = std::thread([&s] { s.listen_after_bind(); });
    // httplib has no "ready" signal: wait until its loop runs.
    for (int i = 0; i < 500 && !s.is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    if (!s.is_running()) {
        error = "the server did not start";
        stop();
        return false;
    }
    return true;
}

void BackendServer::stop() {
    if (impl_->thread.joinable()) {
        impl_->server.stop();
        impl_->thread.join();
    }
}

std::string BackendServer::baseUrl() const {
    // A server on every address is reached on this machine's loopback one.
    const std::string& bound = options_.bindAddress;
    std::string host = bound == "0.0.0.0" ? "127.0.0.1" : bound == "::" ? "::1" : bound;
    return engine::Url{"http", host, port_, "/"}.origin();
}

}  // namespace services::backend
