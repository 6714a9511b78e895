#pragma once
// The keys that sign and check access tokens. Every instance of the server that shares the
// key file accepts the tokens of every other one, so none needs to ask the database.
//
// Rotation: a new key goes in as `current` while the one before becomes `verify` (the tokens
// it signed stay good until they expire); later it becomes `retired`, and tokens naming it
// are refused even if one were somehow still unexpired.
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace services::backend {

struct KeyFileError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

enum class KeyState { Current, Verify, Retired };

struct TokenKey {
    std::string id;      // 1..32 of A-Z a-z 0-9 - _; it goes into every token
    std::string secret;  // raw bytes, at least kMinSecretBytes
    KeyState state = KeyState::Verify;
};

class TokenKeyRing {
  public:
    static constexpr size_t kMinSecretBytes = 32;
    static constexpr size_t kMaxIdChars = 32;

    // Exactly one key must be current; throws KeyFileError (with `where` in the message)
    // otherwise, or for a bad id, a short secret or an id given twice.
    TokenKeyRing(std::vector<TokenKey> keys, const std::string& where = "the key ring");

    // One current key of random bytes, for a single server with no key file: a restart
    // ends the access tokens it signed (the client then renews its session by itself).
    static TokenKeyRing random();
    // The key file's text: one key a line, "ID SECRET STATE", the secret in hex (when it is
    // all hex digits) or base64; blank lines and lines starting with '#' are skipped.
    static TokenKeyRing parse(std::string_view text, const std::string& where);
    // Reads the file; refused unless it is a regular file its owner alone may read or write
    // (it holds the secrets that make tokens).
    static TokenKeyRing load(const std::string& path);

    const TokenKey& current() const { return keys_[current_]; }
    // The key of that id, retired ones included; null when there is none.
    const TokenKey* find(std::string_view id) const;

  private:
    std::vector<TokenKey> keys_;
    size_t current_ = 0;
};

bool isKeyId(std::string_view id);

}  // namespace services::backend
