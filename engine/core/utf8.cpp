/*
 * Converts between UTF-8 bytes and code points. decodeUtf8At does the checking for one sequence,
 * and isValidUtf8 walks a text with it, moving on by the length it returns.
 */
#include "engine/core/utf8.h"

namespace engine {

Utf8Sequence decodeUtf8At(std::string_view text, size_t at) {
    auto lead = static_cast<unsigned char>(text[at]);
    size_t length = lead < 0x80           ? 1
                    : (lead >> 5) == 0x6  ? 2
                    : (lead >> 4) == 0xE  ? 3
                    : (lead >> 3) == 0x1E ? 4
                                          : 0;
    // Covers stray continuation bytes and sequences cut off by the end of the text.
    if (length == 0 || at + length > text.size()) return {};
    // The mask keeps the payload bits of the lead byte. For C3 A9 the length is 2, the mask 0x1F
    // and the payload 3; the loop then gives (3 << 6) | 0x29 = 0xE9.
    uint32_t cp = length == 1 ? lead : lead & (0x7Fu >> length);
    for (size_t k = 1; k < length; ++k) {
        auto b = static_cast<unsigned char>(text[at + k]);
        if ((b & 0xC0) != 0x80) return {};
        cp = (cp << 6) | (b & 0x3F);
    }
    // Indexed by length: the smallest code point that needs that many bytes. C0 80 decodes to 0,
    // below 0x80, and is refused.
    static constexpr uint32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kShortest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {};
    return {cp, length};
}

// Empty text is valid with a count of 0. On failure codePoints is left untouched.
bool isValidUtf8(std::string_view text, size_t* codePoints) {
    size_t count = 0;
    for (size_t i = 0; i < text.size(); ++count) {
        size_t n = decodeUtf8At(text, i).length;
        if (n == 0) return false;
        i += n;
    }
    if (codePoints) *codePoints = count;
    return true;
}

// Picks the shortest form by range; 0x20AC takes the three-byte branch and becomes E2 82 AC.
void appendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace engine
