#pragma once
// What the calls count as they go (sessions issued, logins turned away by the rate limits,
// failures of the server itself), read by the metrics at any time.
#include <atomic>
#include <cstdint>

namespace services::backend {

struct ApiCounters {
    std::atomic<uint64_t> loginsIssued{0};     // sessions opened by a login
    std::atomic<uint64_t> refreshesIssued{0};  // sessions renewed without a login
    std::atomic<uint64_t> limitedLogins{0};    // over an address's login rate
    std::atomic<uint64_t> limitedAccounts{0};  // over an address's account-creation rate
    std::atomic<uint64_t> internalErrors{0};

    static void add(std::atomic<uint64_t>& counter) {
        counter.fetch_add(1, std::memory_order_relaxed);
    }
};

}  // namespace services::backend
