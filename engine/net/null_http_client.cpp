/*
 * Records each requested address and holds its callback until poll() answers it with a failure.
 */
#include "engine/net/http_client.h"

namespace engine {

void NullHttpClient::get(const std::string& url, Done done) {
    requested_.push_back(url);
    pending_.push_back(std::move(done));
}

void NullHttpClient::poll() {
    // Taken out first, so a get() made from a callback waits for the next poll.
    auto pending = std::move(pending_);
    pending_.clear();
    HttpResponse failed;
    failed.error = "this run has no network";
    for (auto& done : pending)
        if (done) done(failed);
}

}  // namespace engine
