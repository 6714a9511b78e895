/*
 * Draws bytes from getrandom() and writes them as hex, and compares secrets without stopping at
 * the first difference.
 */
#include "services/backend/secure_random.h"

#include <sys/random.h>

#include <cerrno>
#include <stdexcept>
#include <vector>

namespace services::backend {

std::string randomHex(size_t bytes) {
    std::vector<unsigned char> buf(bytes);
    size_t filled = 0;
    while (filled < bytes) {
        // The call may fill less than was asked, so the loop goes on at the first unfilled byte.
        ssize_t n = ::getrandom(buf.data() + filled, bytes - filled, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error("the system's random source failed");
        }
        filled += static_cast<size_t>(n);
    }
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(bytes * 2);
    for (unsigned char b : buf) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

bool sameSecret(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    // Differences are gathered with OR, so the number of steps doesn't depend on where they lie.
    unsigned char diff = 0;
    for (size_t i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

}  // namespace services::backend
