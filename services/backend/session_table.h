#pragma once
// The server's login sessions, in memory only: a token is never stored, so a copy of the
// database gives nobody a way in, and a restart of the server ends every session.
//
// A token is a public selector and a secret (both random); the secret is compared in
// constant time, so timing a lookup tells nothing about it.
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace services::backend {

class SessionTable {
  public:
    enum class Check { Valid, Unknown, Expired };
    struct Result {
        Check check = Check::Unknown;
        std::string playerId;
    };

    // A player keeps at most this many sessions: logging in again and again replaces the
    // player's oldest instead of pushing other players' sessions out.
    static constexpr size_t kPerPlayer = 8;

    SessionTable(int64_t lifetimeSeconds, size_t maxSessions)
        : lifetime_(lifetimeSeconds), maxSessions_(maxSessions) {}

    // A new token for the player, valid for the lifetime from `now` (seconds).
    std::string open(const std::string& playerId, int64_t now);
    Result check(const std::string& token, int64_t now);
    size_t size();
    int64_t lifetimeSeconds() const { return lifetime_; }

  private:
    struct Session {
        std::string secret;
        std::string playerId;
        int64_t expires;
    };
    void prune(int64_t now);

    const int64_t lifetime_;
    const size_t maxSessions_;
    std::mutex mutex_;
    std::unordered_map<std::string, Session> sessions_;                  // by selector
    std::unordered_map<std::string, std::deque<std::string>> byPlayer_;  // selectors, oldest first
};

}  // namespace services::backend
