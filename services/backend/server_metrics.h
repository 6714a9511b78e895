#pragma once
// The server's metrics in the Prometheus text format (0.0.4): requests by call and status,
// their latency by call, what was turned away and why, failures, sessions issued and the
// connections open. Recording a request touches a few atomics in fixed tables (the calls
// are known in advance; anything else is "other"), so it costs no lock and no allocation.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "services/backend/api_counters.h"
#include "services/backend/event_http_server.h"

namespace services::backend {

class ServerMetrics {
  public:
    // Latency buckets' upper bounds, in seconds; one more bucket (+Inf) holds the rest.
    static constexpr double kBounds[] = {0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025, 0.05,
                                         0.1,    0.25,  0.5,    1,     2.5,  5,     10};
    static constexpr size_t kBuckets = std::size(kBounds) + 1;
    static constexpr int kStatuses[] = {200, 400, 401, 403, 404, 405, 408, 413,
                                        417, 429, 431, 500, 501, 503, 505};
    static constexpr size_t kStatusSlots = std::size(kStatuses) + 1;  // and "other"

    // The call a path names: its index in the table of calls ("other" for any unknown one).
    static size_t callIndex(std::string_view path);

    // Any thread.
    void record(std::string_view path, int status, std::chrono::microseconds took);
    // The exposition text, with the HTTP layer's and the calls' own counters.
    std::string render(const HttpCounters& http, const ApiCounters& api) const;

    static constexpr size_t kCalls = 14;  // the game's calls, the operators' and "other"

  private:
    struct Call {
        std::atomic<uint64_t> byStatus[kStatusSlots] = {};
        std::atomic<uint64_t> buckets[kBuckets] = {};  // each its own, added up when shown
        std::atomic<uint64_t> sumMicros{0};
    };
    Call calls_[kCalls];
};

}  // namespace services::backend
