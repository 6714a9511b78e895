#pragma once
// The engine's one UTF-8 reader. Valid means what the standard says: shortest form, no
// surrogate halves, nothing past U+10FFFF, nothing cut short.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

struct Utf8Sequence {
    uint32_t codePoint = 0;
    size_t length = 0;  // bytes; 0 when the bytes at the position are not a valid sequence
};

// The sequence starting at text[at] (at < text.size()).
Utf8Sequence decodeUtf8At(std::string_view text, size_t at);

// Whether the whole text is valid; when it is and codePoints is given, how many it holds.
bool isValidUtf8(std::string_view text, size_t* codePoints = nullptr);

void appendUtf8(std::string& out, uint32_t codePoint);

}  // namespace engine
