/*
 * Signs and checks access tokens, and hashes bytes to hex. Signing joins five fields with '|',
 * encodes them and appends a MAC taken over the encoded text. Checking goes the same way back, and
 * reads the ids and the expiry only once the MAC has matched. Signing takes the ring's current
 * key, checking the one the token names. Until the expiry is compared, each early return leaves
 * the result Invalid.
 */
#include "services/backend/token_signer.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <charconv>
#include <stdexcept>
#include <vector>

#include "services/backend/base64url.h"

namespace services::backend {

namespace {

constexpr char kVersion[] = "1";
constexpr size_t kMacBytes = 32;

std::string hmacSha256(const std::string& key, std::string_view data) {
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
              reinterpret_cast<const unsigned char*>(data.data()), data.size(), mac, &length) ||
        length != kMacBytes)
        throw std::runtime_error("HMAC-SHA256 failed");
    return std::string(reinterpret_cast<const char*>(mac), length);
}

// Empty pieces are kept: "a||b" gives three and an empty text gives one, so the counts checked
// later are exact. The views point into the text's storage, which must outlive them.
std::vector<std::string_view> split(std::string_view text, char by) {
    std::vector<std::string_view> parts;
    for (;;) {
        size_t at = text.find(by);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos) return parts;
        text.remove_prefix(at + 1);
    }
}

// Keeps '|' out of the ids, so no id can shift the fields that follow it.
bool isPlainId(std::string_view id) {
    if (id.empty() || id.size() > 64) return false;
    for (char c : id)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}

}  // namespace

std::string TokenSigner::sign(const AccessClaims& c) const {
    if (!isPlainId(c.playerId) || !isPlainId(c.sessionId))
        throw std::invalid_argument("a token's ids are letters and digits");
    const TokenKey& key = keys_.current();
    std::string payload = base64UrlEncode(std::string(kVersion) + "|" + key.id + "|" + c.playerId +
                                          "|" + c.sessionId + "|" + std::to_string(c.expiresAt));
    return payload + "." + base64UrlEncode(hmacSha256(key.secret, payload));
}

TokenSigner::Result TokenSigner::check(std::string_view token, int64_t now) const {
    Result r;
    if (token.size() > kMaxTokenChars) return r;
    std::vector<std::string_view> outer = split(token, '.');
    if (outer.size() != 2) return r;
    auto payload = base64UrlDecode(outer[0]);
    auto mac = base64UrlDecode(outer[1]);
    if (!payload || !mac || mac->size() != kMacBytes) return r;
    std::vector<std::string_view> fields = split(*payload, '|');
    if (fields.size() != 5 || fields[0] != kVersion) return r;
    const TokenKey* key = keys_.find(fields[1]);
    if (!key || key->state == KeyState::Retired) return r;
    // Over the text as received, not the decoded bytes, because sign() hashed the encoded form.
    std::string expected = hmacSha256(key->secret, outer[0]);
    // The time taken does not depend on where the first difference lies. Both sides are 32 bytes
    // long by now.
    if (CRYPTO_memcmp(expected.data(), mac->data(), kMacBytes) != 0) return r;
    // Genuine from here: the fields are ours, but still read strictly.
    int64_t expires = 0;
    std::string_view e = fields[4];
    auto [end, ec] = std::from_chars(e.data(), e.data() + e.size(), expires);
    // The number must fill its field: "12x" would parse as 12 but stop short of the end.
    if (ec != std::errc() || end != e.data() + e.size() || !isPlainId(fields[2]) ||
        !isPlainId(fields[3]))
        return r;
    // The expiry second itself is too late: with 100 in the token, 99 passes and 100 does not.
    if (now >= expires) {
        r.check = Check::Expired;
        return r;
    }
    r.check = Check::Valid;
    r.claims = {std::string(fields[2]), std::string(fields[3]), expires};
    return r;
}

std::string sha256Hex(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr))
        throw std::runtime_error("SHA-256 failed");
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < length; ++i) {
        out += digits[digest[i] >> 4];
        out += digits[digest[i] & 15];
    }
    return out;
}

}  // namespace services::backend
