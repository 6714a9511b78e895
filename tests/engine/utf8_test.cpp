/*
 * Checks the UTF-8 validator against well-formed and malformed byte strings, then encodes single
 * code points and decodes them back.
 */
#include <gtest/gtest.h>

#include "engine/core/utf8.h"

TEST(Utf8, AcceptsOnlyShortestWellFormedSequences) {
    struct Case {
        const char* text;
        bool valid;
        size_t codePoints;
    };
    // Code points are counted, not bytes: the "caf" case is five bytes long but holds four code
    // points. The count beside an invalid text is a filler that is not compared.
    const Case cases[] = {
        {"", true, 0},
        {"caf\xC3\xA9", true, 4},
        {"\xE2\x82\xAC\xF0\x9F\x98\x80", true, 2},  // euro sign, emoji
        {"\xF4\x8F\xBF\xBF", true, 1},              // U+10FFFF, the last one
        {"\xC0\x80", false, 0},                     // overlong NUL
        {"\xC1\xBF", false, 0},                     // overlong two-byte
        {"\xE0\x80\xAF", false, 0},                 // overlong three-byte
        {"\xED\xA0\x80", false, 0},                 // surrogate half
        {"\xF4\x90\x80\x80", false, 0},             // past U+10FFFF
        {"\xE2\x82", false, 0},                     // cut short
        {"a\x80", false, 0},                        // stray continuation
        {"\xFF", false, 0},
    };
    for (const auto& c : cases) {
        // 99 matches no expected count, so a validator that leaves n unset fails on valid text,
        // even on the empty string.
        size_t n = 99;
        EXPECT_EQ(engine::isValidUtf8(c.text, &n), c.valid) << c.text;
        if (c.valid) {
            EXPECT_EQ(n, c.codePoints) << c.text;
        }
    }
}

TEST(Utf8, WritesWhatItReads) {
    // These take 1, 2, 3, 4 and 4 bytes, so each encoded length is covered.
    for (uint32_t cp : {0x41u, 0xE9u, 0x20ACu, 0x1F600u, 0x10FFFFu}) {
        std::string s;
        engine::appendUtf8(s, cp);
        engine::Utf8Sequence seq = engine::decodeUtf8At(s, 0);
        EXPECT_EQ(seq.codePoint, cp);
        EXPECT_EQ(seq.length, s.size());
    }
}
