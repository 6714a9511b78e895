// Text: the font is found on the system (or a setting), a bad font file gives one log line
// and a fallback, and labels wrap and align inside their rectangle.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "platform/sdl/font.h"
#include "tests/support/test_world.h"

using platform::Font;

TEST(Fonts, ABadFontFileGivesOneLineAndAFallback) {
    testing_support::TempDir dir;
    std::string junk = dir.write("junk.ttf", "definitely not a font file");
    engine::Log log;
    log.setEcho(false);
    auto font = Font::load(junk, log);
    ASSERT_TRUE(font);
    ASSERT_EQ(log.size(), 1u);
    std::string line = log.linesSince(0)[0].text;
    EXPECT_NE(line.find(junk), std::string::npos) << line;
    EXPECT_NE(line.find("not a TrueType font"), std::string::npos) << line;
    EXPECT_NE(font->name(), junk);

    std::string error;
    EXPECT_FALSE(Font::fromBytes("abc", "x", error));
    EXPECT_EQ(error, "not a TrueType font");
}

TEST(Fonts, TheSystemFontIsDejaVu) {
    engine::Log log;
    log.setEcho(false);
    auto font = Font::load("", log);
    ASSERT_TRUE(font);
    EXPECT_FALSE(font->isBuiltIn());
    EXPECT_NE(font->name().find("DejaVu"), std::string::npos) << font->name();
    EXPECT_EQ(log.size(), 0u);
}

TEST(Fonts, LabelsWrapAndAlignInTheirBox) {
    engine::Log log;
    log.setEcho(false);
    std::vector<std::unique_ptr<Font>> fonts;
    fonts.push_back(Font::load("", log));
    fonts.push_back(Font::builtIn());
    for (auto& font : fonts) {
        SCOPED_TRACE(font->name());
        engine::Rect box{100, 50, 200, 300};
        auto quads = font->layout("one two three four five six seven", 24, box,
                                  engine::TextAnchor::UpperCenter, true, 1, nullptr);
        ASSERT_FALSE(quads.empty());
        float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
        for (const auto& q : quads) {
            minX = std::min(minX, q.rect.x);
            maxX = std::max(maxX, q.rect.xMax());
            minY = std::min(minY, q.rect.y);
            maxY = std::max(maxY, q.rect.yMax());
        }
        EXPECT_GE(minX, box.x - 1);
        EXPECT_LE(maxX, box.xMax() + 1);
        EXPECT_GT(maxY - minY, 24 * 1.5);  // more than one line
        EXPECT_GE(minY, box.y - 1);
        // Without wrapping it is one line, wider than the box, centred on it.
        auto line = font->layout("one two three four five six seven", 24, box,
                                 engine::TextAnchor::MiddleCenter, false, 1, nullptr);
        float l = 1e9f, r = -1e9f;
        for (const auto& q : line) {
            l = std::min(l, q.rect.x);
            r = std::max(r, q.rect.xMax());
        }
        EXPECT_GT(r - l, box.width);
        EXPECT_NEAR((l + r) / 2, box.center().x, 8);
    }
}

TEST(Fonts, DecodesUtf8AndMarksBrokenBytes) {
    EXPECT_EQ(platform::decodeUtf8("aé€😀"), (std::vector<int>{'a', 0xE9, 0x20AC, 0x1F600}));
    EXPECT_EQ(platform::decodeUtf8("a\xFFz"), (std::vector<int>{'a', 0xFFFD, 'z'}));
}
