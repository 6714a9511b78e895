#pragma once
// One HTTP exchange over an httplib client that can't hang or swamp its caller: the whole
// exchange (connecting, sending, headers, body) ends by a deadline, the answer's body is
// refused past a size limit while it arrives, and redirects are never followed here.
// For the engine's and the services' HTTP clients only (it exposes httplib).
#include <httplib.h>

#include <chrono>
#include <string>

#include "engine/net/request_worker.h"

namespace engine {

struct ExchangeLimits {
    RequestWorker::Clock::time_point deadline;
    std::chrono::milliseconds connectTimeout{5000};
    std::chrono::milliseconds readTimeout{10000};
    size_t maxAnswerBytes = 1024 * 1024;
};

struct ExchangeResult {
    int status = 0;  // 0 when no answer arrived
    std::string body;
    std::string location;  // the Location header of a redirect
    std::string error;     // empty when an answer arrived whole
};

// Runs on `worker`'s thread, inside one of its jobs; `client` is interrupted at the
// deadline (or when the worker stops).
ExchangeResult boundedExchange(RequestWorker& worker, httplib::Client& client,
                               httplib::Request& request, const ExchangeLimits& limits);

}  // namespace engine
