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
    EXPECT_EQ(error, "the file is too short for a font");
}

namespace {

// The system font's bytes, to damage in the ways a file gets damaged.
std::string systemFontBytes() {
    engine::Log log;
    log.setEcho(false);
    auto font = Font::load("", log);
    auto bytes = font ? engine::readFile(font->name()) : std::nullopt;
    return bytes.value_or("");
}

uint32_t be32(const std::string& b, size_t at) {
    return (uint32_t(uint8_t(b[at])) << 24) | (uint32_t(uint8_t(b[at + 1])) << 16) |
           (uint32_t(uint8_t(b[at + 2])) << 8) | uint32_t(uint8_t(b[at + 3]));
}
void put16(std::string& b, size_t at, uint32_t v) {
    b[at] = char(v >> 8);
    b[at + 1] = char(v);
}
void put32(std::string& b, size_t at, uint32_t v) {
    put16(b, at, v >> 16);
    put16(b, at + 2, v & 0xFFFF);
}
// The directory entry (offset of its record) of a table.
size_t entryOf(const std::string& b, const char* tag) {
    size_t n = (uint8_t(b[4]) << 8) | uint8_t(b[5]);
    for (size_t i = 0; i < n; ++i)
        if (b.compare(12 + i * 16, 4, tag) == 0) return 12 + i * 16;
    return 0;
}

// Draws text with the font, so the rasteriser reads every glyph it packs.
void drawWith(Font& font) {
    engine::Rect box{0, 0, 400, 200};
    const platform::FontAtlas* atlas = nullptr;
    font.layout("Cafe 123 \xC3\xA9\xCE\xA9\xD0\x96", 20, box, engine::TextAnchor::UpperLeft, true,
                1, &atlas);
}

}  // namespace

TEST(Fonts, ADamagedFontIsRefusedNeverReadPastItsBytes) {
    std::string good = systemFontBytes();
    ASSERT_GT(good.size(), 10000u);
    std::string error;
    ASSERT_TRUE(Font::fromBytes(good, "good", error)) << error;

    struct Case {
        const char* what;
        std::string bytes;
    };
    std::vector<Case> cases;
    for (size_t n :
         {size_t{0}, size_t{11}, size_t{12}, size_t{200}, good.size() / 2, good.size() - 1})
        cases.push_back({"cut short", good.substr(0, n)});
    auto damaged = [&](const char* what, auto change) {
        std::string b = good;
        change(b);
        cases.push_back({what, std::move(b)});
    };
    damaged("too many tables", [](std::string& b) { put16(b, 4, 0xFFFF); });
    damaged("a table past the end",
            [](std::string& b) { put32(b, entryOf(b, "glyf") + 8, 0xFFFFFF00); });
    damaged("a table longer than the file",
            [](std::string& b) { put32(b, entryOf(b, "cmap") + 12, 0x7FFFFFFF); });
    damaged("no character map", [](std::string& b) { b[entryOf(b, "cmap")] = 'x'; });
    damaged("the glyph index past the outlines", [](std::string& b) {
        size_t loca = be32(b, entryOf(b, "loca") + 8);
        put32(b, loca + 40, 0x7FFFFFF0);  // DejaVu's index has 4-byte entries
    });
    damaged("a character map that points outside", [](std::string& b) {
        size_t cmap = be32(b, entryOf(b, "cmap") + 8);
        put32(b, cmap + 8, 0x7FFFFFF0);
    });
    damaged("too many metrics", [](std::string& b) {
        size_t hhea = be32(b, entryOf(b, "hhea") + 8);
        put16(b, hhea + 34, 0xFFFF);
    });
    damaged("no line height", [](std::string& b) {
        size_t hhea = be32(b, entryOf(b, "hhea") + 8);
        put32(b, hhea + 4, 0);
    });
    for (const auto& c : cases) {
        std::string why;
        EXPECT_FALSE(Font::fromBytes(c.bytes, "x", why)) << c.what;
        EXPECT_FALSE(why.empty()) << c.what;
    }

    // Loaded from a file, a damaged font is one log line and the fallback.
    testing_support::TempDir dir;
    std::string path = dir.write("cut.ttf", good.substr(0, good.size() / 3));
    engine::Log log;
    log.setEcho(false);
    auto font = Font::load(path, log);
    ASSERT_TRUE(font);
    EXPECT_NE(font->name(), path);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log.linesSince(0)[0].text.find(path), std::string::npos);
}

TEST(Fonts, RandomDamageIsRefusedOrDrawsSafely) {
    // Bytes changed at random in the tables: either the check refuses the font, or it is
    // safe to draw with (the sanitizer build would see any read past the bytes).
    std::string good = systemFontBytes();
    ASSERT_FALSE(good.empty());
    uint64_t seed = 12345;
    auto next = [&] {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<uint32_t>(seed >> 33);
    };
    size_t tablesEnd = 12 + 16 * ((uint8_t(good[4]) << 8) | uint8_t(good[5]));
    int refused = 0;
    for (int round = 0; round < 60; ++round) {
        std::string b = good;
        for (int k = 0; k < 8; ++k) {
            // Half the damage in the directory and table headers, half anywhere.
            size_t at = (k % 2 ? next() % tablesEnd : next() % b.size());
            b[at] = static_cast<char>(next());
        }
        std::string why;
        auto font = Font::fromBytes(b, "damaged", why);
        if (!font) {
            ++refused;
            continue;
        }
        drawWith(*font);
    }
    EXPECT_GT(refused, 0);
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
