#pragma once
// The whole back-end in one object: the store over its database, the calls over the store
// and the HTTP server over the calls, made in the order they need each other and gone in
// the reverse one (the server stops before the calls and the store it serves).
#include <memory>
#include <string>

#include "services/backend/backend_api.h"
#include "services/backend/backend_server.h"
#include "services/backend/sqlite_store.h"
#include "services/backend/store.h"

namespace services::backend {

struct BackendHost {
    // The server is not started yet.
    BackendHost(std::unique_ptr<Store> database, ApiSettings apiSettings,
                ServerOptions serverOptions)
        : owned(std::move(database)),
          store(*owned),
          api(store, std::move(apiSettings)),
          server(api, checkingHealth(std::move(serverOptions), store)) {}
    // Over a SQLite file (":memory:" forgets at exit). Throws DbError when it can't be used.
    BackendHost(const std::string& sqliteFile, ApiSettings apiSettings, ServerOptions serverOptions)
        : BackendHost(std::make_unique<SqliteStore>(sqliteFile), std::move(apiSettings),
                      std::move(serverOptions)) {}

    // The health check asks the store, unless the options say otherwise.
    static ServerOptions checkingHealth(ServerOptions o, Store& s) {
        if (!o.healthy) o.healthy = [&s] { return s.healthy(); };
        return o;
    }

    std::unique_ptr<Store> owned;
    Store& store;
    BackendApi api;
    BackendServer server;
};

}  // namespace services::backend
