#pragma once
// The back-end over HTTP: serves a BackendApi on its own threads until stopped. Plain HTTP:
// bound to loopback by default; a public server belongs behind a TLS proxy.
#include <functional>
#include <memory>
#include <string>

#include "services/backend/backend_api.h"

namespace services::backend {

struct ServerOptions {
    std::string bindAddress = "127.0.0.1";
    int port = 0;  // 0: any free port (see port())
    int threads = 4;
    size_t maxBodyBytes = 256 * 1024;
    // One line per request (method, path, status, time) and per failure; never a body or a
    // token. None: quiet.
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
    struct Impl;
    std::unique_ptr<Impl> impl_;
    ServerOptions options_;
    int port_ = 0;
};

}  // namespace services::backend
