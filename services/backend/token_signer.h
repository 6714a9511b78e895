#pragma once
// Access tokens: who the bearer is, which session the token belongs to and until when,
// signed with HMAC-SHA256 under a key of the ring. Checking one needs only the keys, never
// the database, so any instance of the server checks the tokens of any other.
//
// The form, all base64url: PAYLOAD "." MAC, where PAYLOAD is "1|KEY-ID|PLAYER|SESSION|EXPIRES"
// and MAC is HMAC-SHA256 of the PAYLOAD's text under the key named. About 150 characters.
//
// A token is not looked up when used, so a session revoked (logout, or pushed out by the
// player's newer ones) keeps its access tokens until they expire: their lifetime is short
// for that reason. The refresh token, checked in the database, ends at once.
#include <cstdint>
#include <string>
#include <string_view>

#include "services/backend/token_keys.h"

namespace services::backend {

struct AccessClaims {
    std::string playerId;
    std::string sessionId;
    int64_t expiresAt = 0;  // seconds since the epoch; the token is good before it
};

class TokenSigner {
  public:
    // Longer tokens are refused unread.
    static constexpr size_t kMaxTokenChars = 512;

    enum class Check { Valid, Invalid, Expired };
    struct Result {
        Check check = Check::Invalid;
        AccessClaims claims;  // only when Valid
    };

    explicit TokenSigner(TokenKeyRing keys) : keys_(std::move(keys)) {}

    // Signed with the current key. The ids must not hold '|'.
    std::string sign(const AccessClaims& claims) const;
    // Invalid for anything malformed, unsigned by a key of the ring, or signed by a retired
    // key; Expired only for a token that is genuine but whose time is up.
    Result check(std::string_view token, int64_t now) const;

  private:
    TokenKeyRing keys_;
};

// SHA-256 of the bytes as lower-case hex.
std::string sha256Hex(std::string_view bytes);

}  // namespace services::backend
