#pragma once
// Unguessable identifiers from the kernel's random source. Never falls back to a weaker
// generator: when the source fails, it throws.
#include <string>

namespace services::backend {

// `bytes` random bytes.
std::string randomBytes(size_t bytes);
// `bytes` random bytes as lower-case hex (twice as many characters).
std::string randomHex(size_t bytes);

// Compares two secrets in time that depends only on their length.
bool sameSecret(const std::string& a, const std::string& b);

}  // namespace services::backend
