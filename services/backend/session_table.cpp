/*
 * Issues login tokens and checks them against two maps under one mutex. open() stores a session by
 * selector and lists that selector under its player; check() splits a token at the same fixed
 * length to find the session again. Sessions can vanish from the first map while the second still
 * lists them, and prune() brings the two back in line.
 */
#include "services/backend/session_table.h"

#include <algorithm>
#include <vector>

#include "services/backend/secure_random.h"

namespace services::backend {

namespace {
constexpr size_t kSelectorChars = 16;  // 8 random bytes
constexpr size_t kSecretChars = 48;    // 24 random bytes
}  // namespace

std::string SessionTable::open(const std::string& playerId, int64_t now) {
    std::string selector = randomHex(kSelectorChars / 2);
    std::string secret = randomHex(kSecretChars / 2);
    std::lock_guard<std::mutex> lock(mutex_);
    std::deque<std::string>& own = byPlayer_[playerId];
    // The list may name sessions that are already gone; erasing those does nothing.
    while (own.size() >= kPerPlayer) {
        sessions_.erase(own.front());
        own.pop_front();
    }
    if (sessions_.size() >= maxSessions_) prune(now);
    if (sessions_.size() >= maxSessions_) {
        // Still full of live sessions: the one closest to expiry makes room.
        auto oldest = std::min_element(sessions_.begin(), sessions_.end(), [](auto& a, auto& b) {
            return a.second.expires < b.second.expires;
        });
        sessions_.erase(oldest);
    }
    sessions_[selector] = Session{secret, playerId, now + lifetime_};
    // Looked up again because prune() may have erased this player's empty entry, which would leave
    // own dangling.
    byPlayer_[playerId].push_back(selector);
    return selector + secret;
}

SessionTable::Result SessionTable::check(const std::string& token, int64_t now) {
    Result r;
    if (token.size() != kSelectorChars + kSecretChars) return r;
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = sessions_.find(token.substr(0, kSelectorChars));
    // The secret is compared before the expiry, so only the holder of the right token is told
    // Expired; everyone else gets Unknown.
    if (it == sessions_.end() || !sameSecret(it->second.secret, token.substr(kSelectorChars)))
        return r;
    if (now >= it->second.expires) {
        sessions_.erase(it);
        r.check = Check::Expired;
        return r;
    }
    r.check = Check::Valid;
    r.playerId = it->second.playerId;
    return r;
}

size_t SessionTable::size() {
    std::lock_guard<std::mutex> lock(mutex_);
    return sessions_.size();
}

void SessionTable::prune(int64_t now) {
    for (auto it = sessions_.begin(); it != sessions_.end();)
        it = now >= it->second.expires ? sessions_.erase(it) : std::next(it);
    for (auto it = byPlayer_.begin(); it != byPlayer_.end();) {
        std::erase_if(it->second, [&](const std::string& s) { return !sessions_.count(s); });
        it = it->second.empty() ? byPlayer_.erase(it) : std::next(it);
    }
}

}  // namespace services::backend
