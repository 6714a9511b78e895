/*
 * Fills strings directly from the kernel's getrandom, spells them as hex on request, and compares
 * secrets of equal length without stopping at the first difference.
 */
#include "services/backend/secure_random.h"

#include <openssl/crypto.h>
#include <sys/random.h>

#include <cerrno>
#include <stdexcept>

namespace services::backend {

std::string randomBytes(size_t bytes) {
    std::string buf(bytes, '\0');
    size_t filled = 0;
    while (filled < bytes) {
        // One call may return fewer bytes than asked, so each round continues where the last one
        // stopped.
        ssize_t n = ::getrandom(buf.data() + filled, bytes - filled, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error("the system's random source failed");
        }
        filled += static_cast<size_t>(n);
    }
    return buf;
}

std::string randomHex(size_t bytes) {
    std::string buf = randomBytes(bytes);
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(bytes * 2);
    for (char c : buf) {
        // A plain char may be negative, and shifting that would index before the table.
        auto b = static_cast<unsigned char>(c);
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

bool sameSecret(const std::string& a, const std::string& b) {
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace services::backend
