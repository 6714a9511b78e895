#include "services/backend/display_name.h"

#include "services/backend/api_checks.h"

namespace services::backend {

namespace {

bool isSpace(char32_t c) {
    return c == U' ' || c == 0xa0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200a) || c == 0x202f ||
           c == 0x205f || c == 0x3000;
}

// Characters that draw nothing or change how the text around them is drawn.
bool isHidden(char32_t c) {
    return c < 0x20 || (c >= 0x7f && c <= 0x9f)  // C0, DEL, C1
           || c == 0xad                          // soft hyphen
           || c == 0x34f || c == 0x61c || c == 0x115f || c == 0x1160 || c == 0x17b4 ||
           c == 0x17b5 || c == 0x180e || (c >= 0x200b && c <= 0x200f)  // zero-width, marks
           || (c >= 0x2028 && c <= 0x202e)                             // separators, bidi
           || (c >= 0x2060 && c <= 0x206f)  // word joiner, invisible operators, isolates
           || c == 0x3164 || (c >= 0xfe00 && c <= 0xfe0f) || c == 0xfeff || c == 0xffa0 ||
           (c >= 0xfff9 && c <= 0xfffb) || (c >= 0x1d173 && c <= 0x1d17a) ||
           (c >= 0xe0000 && c <= 0xe0fff);  // tags, variation selectors
}

size_t encodedLength(char32_t c) {
    return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

}  // namespace

std::optional<std::string> cleanDisplayName(std::string_view name, size_t maxCodePoints,
                                            std::string& why) {
    auto points = decodeUtf8(name);
    if (!points) {
        why = "a display name must be UTF-8 text";
        return std::nullopt;
    }
    for (char32_t c : *points)
        if (isHidden(c)) {
            why = "a display name may not hold control, direction or invisible characters";
            return std::nullopt;
        }
    size_t first = 0, last = points->size();
    while (first < last && isSpace((*points)[first]))
        ++first;
    while (last > first && isSpace((*points)[last - 1]))
        --last;
    if (first == last) {
        why = "a display name needs at least one character that is not a space";
        return std::nullopt;
    }
    if (last - first > maxCodePoints) {
        why = "a display name is at most " + std::to_string(maxCodePoints) + " characters";
        return std::nullopt;
    }
    // Back to UTF-8 by byte offsets: the trimmed ends are whole characters.
    size_t begin = 0, end = 0;
    for (size_t i = 0; i < last; ++i) {
        if (i < first) begin += encodedLength((*points)[i]);
        end += encodedLength((*points)[i]);
    }
    return std::string(name.substr(begin, end - begin));
}

}  // namespace services::backend
