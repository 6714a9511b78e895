/*
 * Starts the real server on a loopback port and then a client pointed at it, as two bases of one
 * object. The order of the bases matters: the client needs the server's base URL, which is read
 * once the server is listening. Failures travel as exceptions out of the constructors, and start
 * turns the expected ones into an error text.
 */
#include "services/backend/embedded_backend.h"

#include <stdexcept>

namespace services::backend {

namespace {

// Lets a constructor report a failed server start, with a type that start can tell from other
// runtime errors.
struct NotServing : std::runtime_error {
    using std::runtime_error::runtime_error;
};

ApiSettings embeddedApi(const EmbeddedOptions& options) {
    ApiSettings settings;
    settings.titleId = options.titleId;
    return settings;
}

ServerOptions embeddedServer() {
    ServerOptions server;
    server.bindAddress = "127.0.0.1";
    server.threads = 2;  // one game talks to it
    return server;
}

HttpBackendOptions clientOptions(const std::string& baseUrl, const EmbeddedOptions& options) {
    HttpBackendOptions o;
    o.baseUrl = baseUrl;
    o.lockstep = options.lockstep;
    o.log = options.log;
    return o;
}

}  // namespace

detail::EmbeddedServer::EmbeddedServer(const EmbeddedOptions& options)
    : host(options.databaseFile, embeddedApi(options), embeddedServer()) {
    // When this throws, `host` is already complete and is destroyed on the way out.
    std::string error;
    if (!host.server.start(error)) throw NotServing(error);
}

EmbeddedBackend::EmbeddedBackend(const EmbeddedOptions& options)
    : EmbeddedServer(options), HttpBackend(clientOptions(host.server.baseUrl(), options)) {}

std::unique_ptr<EmbeddedBackend> EmbeddedBackend::start(const EmbeddedOptions& options,
                                                        std::string& error) {
    try {
        // The constructor is private, so std::make_unique can't call it. Exceptions other than the
        // two caught below pass on to the caller.
        return std::unique_ptr<EmbeddedBackend>(new EmbeddedBackend(options));
    } catch (const DbError& e) {
        error = e.what();
    } catch (const NotServing& e) {
        error = e.what();
    }
    return nullptr;
}

}  // namespace services::backend
