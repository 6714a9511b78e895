/*
 * Decides whether a key may act now, with fractional token counts that are brought up to date when
 * the key is asked about. allow() and wouldAllow() take the mutex and go through refill(), which
 * finds or creates the bucket and calls makeRoom() first if the table is full. Those two private
 * methods don't lock, so they must run under that mutex.
 */
#include "services/backend/rate_limiter.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace services::backend {

RateLimiter::Bucket& RateLimiter::refill(const std::string& key, int64_t nowMs) {
    auto it = buckets_.find(key);
    if (it == buckets_.end()) {
        if (buckets_.size() >= maxKeys_) makeRoom(nowMs);
        it = buckets_.emplace(key, Bucket{limit_.burst, nowMs}).first;
    }
    Bucket& b = it->second;
    // A time before the bucket's last one earns nothing. At 30 a minute, 1000 ms earn 0.5.
    double earned =
        static_cast<double>(std::max<int64_t>(0, nowMs - b.at)) * limit_.perMinute / 60000.0;
    b.tokens = std::min(limit_.burst, b.tokens + earned);
    b.at = nowMs;
    return b;
}

void RateLimiter::makeRoom(int64_t nowMs) {
    // Full buckets hold nothing worth keeping.
    for (auto it = buckets_.begin(); it != buckets_.end();) {
        double earned = static_cast<double>(std::max<int64_t>(0, nowMs - it->second.at)) *
                        limit_.perMinute / 60000.0;
        it = it->second.tokens + earned >= limit_.burst ? buckets_.erase(it) : std::next(it);
    }
    // Still full (a flood from very many addresses): drop the fullest tenth, which forgets
    // the least spending.
    if (buckets_.size() >= maxKeys_) {
        std::vector<std::pair<double, std::string>> order;
        order.reserve(buckets_.size());
        for (const auto& [key, b] : buckets_)
            order.emplace_back(b.tokens, key);
        size_t drop = std::max<size_t>(1, order.size() / 10);
        std::nth_element(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(drop),
                         order.end(), [](auto& a, auto& b) { return a.first > b.first; });
        for (size_t i = 0; i < drop; ++i)
            buckets_.erase(order[i].second);
    }
}

bool RateLimiter::allow(const std::string& key, int64_t nowMs, int64_t* retryAfterSeconds) {
    std::lock_guard<std::mutex> lock(mutex_);
    Bucket& b = refill(key, nowMs);
    if (b.tokens >= 1.0) {
        b.tokens -= 1.0;
        return true;
    }
    // Rounded up to whole seconds: with 0.25 left at 30 a minute, 0.75 * 60 / 30 = 1.5 becomes 2.
    // The floor under perMinute avoids dividing by zero.
    if (retryAfterSeconds)
        *retryAfterSeconds = static_cast<int64_t>(
            std::ceil((1.0 - b.tokens) * 60.0 / std::max(limit_.perMinute, 1e-9)));
    return false;
}

bool RateLimiter::wouldAllow(const std::string& key, int64_t nowMs) {
    std::lock_guard<std::mutex> lock(mutex_);
    return refill(key, nowMs).tokens >= 1.0;
}

}  // namespace services::backend
