#pragma once
// Which back-end a run talks to, from its --backend setting: "off" (the offline twin),
// "embedded" (the server inside the game, its database in the data folder) or the base
// address of a running server.
#include <functional>
#include <memory>
#include <string>

#include "services/backend/backend_client.h"

namespace services::backend {

struct BackendChoice {
    std::unique_ptr<BackendClient> client;
    std::string timeUrl;  // the back-end's own time endpoint; empty when there is none
    std::string note;     // one line for the log: what was chosen, or why it fell back
};

struct BackendSetup {
    std::string mode = "embedded";  // "off", "embedded" or an http(s):// address
    std::string databaseFile;       // the embedded server's database
    std::string titleId;
    bool lockstep = false;
    // Notes of the client for the game's log, on the main thread.
    std::function<void(const std::string&)> log;
};

// Never fails: an embedded server that can't start leaves the game offline, and says why.
BackendChoice chooseBackend(const BackendSetup& setup);

}  // namespace services::backend
