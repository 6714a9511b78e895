/*
 * Queues the failure callback of each login and calls it from poll(), so a caller never gets its
 * answer inside the login call itself.
 */
#include "services/backend/offline_backend.h"

#include "services/backend/backend_wire.h"

namespace services::backend {

void OfflineBackend::loginWithCustomId(const CustomIdLogin&, Ok<LoginResult>, Fail fail) {
    pendingFailures_.push_back(std::move(fail));
}

void OfflineBackend::loginWithAndroidDevice(const AndroidDeviceLogin&, Ok<LoginResult>, Fail fail) {
    pendingFailures_.push_back(std::move(fail));
}

void OfflineBackend::loginWithGameCenter(const GameCenterLogin&, Ok<LoginResult>, Fail fail) {
    pendingFailures_.push_back(std::move(fail));
}

void OfflineBackend::poll() {
    // The list is emptied before any callback runs, so a callback that logs in again is queued for
    // the next poll.
    auto failures = std::move(pendingFailures_);
    pendingFailures_.clear();
    for (auto& f : failures)
        if (f) f({wire::kServiceUnavailable, "this build plays without a game back-end"});
}

}  // namespace services::backend
