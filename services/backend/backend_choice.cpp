/*
 * Turns the configured mode into a ready client, a time address and a line for the log. The two
 * named modes are matched exactly, and other text is taken as the base address of a server. An
 * embedded server that fails to start is replaced by the offline client, so `client` is set on
 * each path out, while `timeUrl` stays empty whenever play is offline.
 */
#include "services/backend/backend_choice.h"

#include "services/backend/backend_wire.h"
#include "services/backend/embedded_backend.h"
#include "services/backend/http_backend.h"
#include "services/backend/offline_backend.h"

namespace services::backend {

BackendChoice chooseBackend(const BackendSetup& setup) {
    BackendChoice c;
    if (setup.mode == "off") {
        c.client = std::make_unique<OfflineBackend>();
        c.note = "Back-end: off; the game plays offline";
        return c;
    }
    if (setup.mode == "embedded") {
        std::string error;
        EmbeddedOptions o;
        o.databaseFile = setup.databaseFile;
        o.titleId = setup.titleId;
        o.lockstep = setup.lockstep;
        o.log = setup.log;
        if (auto embedded = EmbeddedBackend::start(o, error)) {
            // Both strings are built before the move below empties `embedded`.
            c.timeUrl = embedded->baseUrl() + wire::kTime;
            c.note = "Back-end: embedded at " + embedded->baseUrl();
            c.client = std::move(embedded);
        } else {
            c.client = std::make_unique<OfflineBackend>();
            c.note = "Back-end: the embedded server could not start (" + error +
                     "); the game plays offline";
        }
        return c;
    }
    std::string base = setup.mode;
    // A base ending in "//" loses both slashes, so kTime is joined to a bare address.
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    HttpBackendOptions o;
    o.baseUrl = base;
    o.lockstep = setup.lockstep;
    o.log = setup.log;
    c.client = std::make_unique<HttpBackend>(o);
    c.timeUrl = base + wire::kTime;
    c.note = "Back-end: " + base;
    return c;
}

}  // namespace services::backend
