#pragma once
// Per-key token buckets (a key is a client address): each key may spend `burst` at once and
// earns it back at `perMinute`. Memory stays bounded however many keys come: a key whose
// bucket is full again is forgotten, and when the table is full the fullest go first.
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace services::backend {

struct RateLimit {
    double burst = 30;
    double perMinute = 30;
};

class RateLimiter {
  public:
    explicit RateLimiter(RateLimit limit, size_t maxKeys = 100000)
        : limit_(limit), maxKeys_(maxKeys) {}

    // Spends one for `key` at `nowMs` (milliseconds, any steady origin); false, with
    // nothing spent, when the key has nothing left. `retryAfterSeconds` then says when
    // it will have.
    bool allow(const std::string& key, int64_t nowMs, int64_t* retryAfterSeconds = nullptr);
    // Whether `key` could spend one now, without spending it.
    bool wouldAllow(const std::string& key, int64_t nowMs);

  private:
    struct Bucket {
        double tokens;
        int64_t at;
    };
    Bucket& refill(const std::string& key, int64_t nowMs);
    void makeRoom(int64_t nowMs);

    RateLimit limit_;
    size_t maxKeys_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace services::backend
