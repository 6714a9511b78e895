#pragma once
// The back-end inside the game: the real server on a loopback port, with its database in
// the game's data folder, and the HTTP client talking to it. A fresh install thus plays
// with every online feature and no outside service.
#include <functional>
#include <memory>
#include <string>

#include "services/backend/backend_host.h"
#include "services/backend/http_backend.h"

namespace services::backend {

struct EmbeddedOptions {
    std::string databaseFile;  // ":memory:" for a back-end that forgets at exit
    std::string titleId;
    bool lockstep = false;
    std::function<void(const std::string&)> log;  // the client's notes (HttpBackendOptions)
};

namespace detail {

// The server half of an embedded back-end. It is the first base of EmbeddedBackend, so the
// server is up before the client that talks to it is made, and stops only once that client
// has gone (with its last saves delivered).
struct EmbeddedServer {
    explicit EmbeddedServer(const EmbeddedOptions& options);
    BackendHost host;
};

}  // namespace detail

class EmbeddedBackend : private detail::EmbeddedServer, public HttpBackend {
  public:
    // Nothing, with `error` set, when the database can't be opened or no port is free.
    static std::unique_ptr<EmbeddedBackend> start(const EmbeddedOptions& options,
                                                  std::string& error);

    std::string baseUrl() const { return host.server.baseUrl(); }

  private:
    explicit EmbeddedBackend(const EmbeddedOptions& options);
};

}  // namespace services::backend
