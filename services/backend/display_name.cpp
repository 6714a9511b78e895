/*
 * Checks a proposed display name and trims it. The text is decoded once into code points that
 * remember their byte offsets; all later steps work on that list, and the result is cut from the
 * original bytes, so nothing is normalized or re-encoded. Hidden characters are looked for before
 * trimming, so a line break or tab at either end rejects the name instead of being trimmed away.
 */
#include "services/backend/display_name.h"

#include <vector>

#include "engine/core/utf8.h"

namespace services::backend {

namespace {

// The spaces that are trimmed. Tab, line feed and U+0085 are missing here because isHidden rejects
// them first; U+200A is the last space of its range and U+200B the first hidden character, so the
// two sets don't overlap.
bool isSpace(char32_t c) {
    return c == U' ' || c == 0xa0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200a) || c == 0x202f ||
           c == 0x205f || c == 0x3000;
}

// Characters that draw nothing or change how the text around them is drawn.
bool isHidden(char32_t c) {
    // The ranges also take in the zero-width joiner (U+200D) and variation selector U+FE0F, so
    // emoji sequences built with them are refused.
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

}  // namespace

std::optional<std::string> cleanDisplayName(std::string_view name, size_t maxCodePoints,
                                            std::string& why) {
    // Each character with where it starts and ends in the text.
    struct Character {
        char32_t c;
        size_t begin, end;
    };
    std::vector<Character> chars;
    for (size_t at = 0; at < name.size();) {
        engine::Utf8Sequence seq = engine::decodeUtf8At(name, at);
        // Length 0 marks bytes that don't decode; going on with it would also leave `at` where it
        // is and loop forever.
        if (seq.length == 0) {
            why = "a display name must be UTF-8 text";
            return std::nullopt;
        }
        if (isHidden(seq.codePoint)) {
            why = "a display name may not hold control, direction or invisible characters";
            return std::nullopt;
        }
        chars.push_back({seq.codePoint, at, at + seq.length});
        at += seq.length;
    }
    // Narrows [first, last) from both ends; spaces inside stay. "  Al b " has 7 characters, giving
    // first 2, last 6 and the result "Al b". An empty or all-space name ends with first equal to
    // last.
    size_t first = 0, last = chars.size();
    while (first < last && isSpace(chars[first].c))
        ++first;
    while (last > first && isSpace(chars[last - 1].c))
        --last;
    if (first == last) {
        why = "a display name needs at least one character that is not a space";
        return std::nullopt;
    }
    // Counts code points after trimming, not bytes: an accented letter stored in two bytes counts
    // once, but a separate combining mark counts too.
    if (last - first > maxCodePoints) {
        why = "a display name is at most " + std::to_string(maxCodePoints) + " characters";
        return std::nullopt;
    }
    // At least one character is left here, so last - 1 is a valid index.
    return std::string(name.substr(chars[first].begin, chars[last - 1].end - chars[first].begin));
}

}  // namespace services::backend
