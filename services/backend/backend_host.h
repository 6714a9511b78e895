#pragma once
// The whole back-end in one object: the store over its database file, the calls over the
// store and the HTTP server over the calls, made in the order they need each other and gone
// in the reverse one (the server stops before the calls and the store it serves).
#include <string>

#include "services/backend/backend_api.h"
#include "services/backend/backend_server.h"
#include "services/backend/backend_store.h"

namespace services::backend {

struct BackendHost {
    // Throws DbError when the database can't be used. The server is not started yet.
    BackendHost(const std::string& databaseFile, ApiSettings apiSettings,
                ServerOptions serverOptions)
        : store(databaseFile),
          api(store, std::move(apiSettings)),
          server(api, std::move(serverOptions)) {}

    BackendStore store;
    BackendApi api;
    BackendServer server;
};

}  // namespace services::backend
