#pragma once
// The command line of cafe-backend.
#include <optional>
#include <string>
#include <vector>

#include "services/backend/backend_api.h"
#include "services/backend/backend_server.h"

namespace cafe_backend {

struct Options {
    std::string database = "sqlite:cafe-backend.sqlite3";  // a URL (store_factory.h)
    std::string tokenKeysFile;  // none: a key made at start, for this instance alone
    services::backend::ServerOptions server;
    services::backend::ApiSettings api;
    bool quiet = false;
    bool help = false;
    bool version = false;
};

// Nothing, with `error` set, on a bad command line.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error);
std::string usage();

}  // namespace cafe_backend
