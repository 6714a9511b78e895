#pragma once
// Base64url without padding (RFC 4648 §5): the alphabet that goes into a header or a URL
// as it is. Decoding is strict, so one token has exactly one spelling.
#include <optional>
#include <string>
#include <string_view>

namespace services::backend {

std::string base64UrlEncode(std::string_view bytes);
// Nothing for a character outside the alphabet, padding, a length no encoding has, or
// unused low bits that are not zero.
std::optional<std::string> base64UrlDecode(std::string_view text);

}  // namespace services::backend
