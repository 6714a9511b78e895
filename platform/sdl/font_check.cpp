/*
 * Decides from the raw bytes whether a font file may go to the rasteriser. checkTrueType() runs
 * its stages in order and stops at the first failure, leaving the reason in `error`.
 * readDirectory() must come first, as it fills the table list the others search, and
 * checkMetrics() must precede checkGlyphs(), which walks the glyph offsets it gathers. Reads go
 * through Span, which checks bounds and remembers a failure, so a stage can read several fields
 * and test once. trueTypeGlyphCount() is separate and serves the caller's own check of the
 * character map.
 */
#include "platform/sdl/font_check.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace platform {

namespace {

// Big-endian reads inside one span of the file; `ok` turns false at the first read past
// its end, and every later read gives 0.
class Span {
  public:
    // 64-bit arguments keep the sum of two 32-bit fields from wrapping. A span that doesn't fit
    // starts out failed with size 0.
    Span(std::string_view bytes, uint64_t offset, uint64_t length) : bytes_(bytes) {
        if (offset + length <= bytes.size()) {
            begin_ = offset;
            size_ = length;
        } else {
            ok_ = false;
        }
    }
    bool ok() const { return ok_; }
    uint64_t size() const { return size_; }
    // The subtraction comes after `at <= size_`, so neither side can wrap. In 10 bytes, 2 at
    // offset 8 fit and 3 don't; 0 bytes at the very end do.
    bool has(uint64_t at, uint64_t n) const { return ok_ && at <= size_ && n <= size_ - at; }
    uint32_t u8(uint64_t at) { return read(at, 1); }
    uint32_t u16(uint64_t at) { return read(at, 2); }
    // Narrowing to 16 bits first restores the sign: 0xFFFF reads as -1.
    int32_t s16(uint64_t at) { return static_cast<int16_t>(read(at, 2)); }
    uint32_t u32(uint64_t at) { return read(at, 4); }

  private:
    uint32_t read(uint64_t at, int n) {
        if (!has(at, static_cast<uint64_t>(n))) {
            ok_ = false;
            return 0;
        }
        uint32_t v = 0;
        // The first byte is the highest: 1, 2 gives 258. The unsigned cast stops bytes above 127
        // from being extended with ones.
        for (int i = 0; i < n; ++i)
            v = (v << 8) |
                static_cast<unsigned char>(bytes_[begin_ + at + static_cast<uint64_t>(i)]);
        return v;
    }
    std::string_view bytes_;
    uint64_t begin_ = 0, size_ = 0;
    bool ok_ = true;
};

// Views into the caller's bytes, nothing copied, so those must outlive this and each span taken
// from it.
struct Tables {
    std::string_view bytes;
    struct Entry {
        uint32_t tag, offset, length;
    };
    std::vector<Entry> entries;

    // Packs the name in the file's byte order to compare it as one number, so `name` must have
    // four characters.
    const Entry* find(const char* name) const {
        uint32_t tag = (uint32_t(uint8_t(name[0])) << 24) | (uint32_t(uint8_t(name[1])) << 16) |
                       (uint32_t(uint8_t(name[2])) << 8) | uint32_t(uint8_t(name[3]));
        // The rasteriser takes the first entry with the tag, as this does.
        for (const auto& e : entries)
            if (e.tag == tag) return &e;
        return nullptr;
    }
    Span span(const Entry& e) const { return Span(bytes, e.offset, e.length); }
};

// Returns false so that a check can set its reason and leave in one statement.
bool fail(std::string& error, std::string why) {
    error = std::move(why);
    return false;
}

bool readDirectory(std::string_view bytes, Tables& t, std::string& error) {
    Span file(bytes, 0, bytes.size());
    uint32_t version = file.u32(0);
    if (!file.ok()) return fail(error, "the file is too short for a font");
    // Only these two signatures pass, so fonts with CFF outlines ('OTTO') and collections ('ttcf')
    // are refused.
    if (version != 0x00010000 && version != 0x74727565 /* 'true' */)
        return fail(error, "not a TrueType font");
    uint32_t count = file.u16(4);
    // A 12-byte header, then 16 bytes per table: 10 tables need 172 bytes. Tested once here, so
    // the reads in the loop can't fail.
    if (!file.has(12, uint64_t{count} * 16))
        return fail(error, "the table directory runs past the end of the file");
    t.bytes = bytes;
    for (uint32_t i = 0; i < count; ++i) {
        uint64_t at = 12 + uint64_t{i} * 16;
        // The checksum at +4 is skipped.
        Tables::Entry e{file.u32(at), file.u32(at + 8), file.u32(at + 12)};
        // Done for each table, so the spans made from these entries later start out valid.
        if (uint64_t{e.offset} + e.length > bytes.size())
            return fail(error, "a table runs past the end of the file");
        t.entries.push_back(e);
    }
    return true;
}

// `at` counts from the start of the cmap table, and the bounds tested are that table's, not the
// subtable's own length field.
bool checkCmapSubtable(Span& cmap, uint64_t at, std::string& error) {
    uint32_t format = cmap.u16(at);
    if (!cmap.ok()) return fail(error, "a character map lies outside its table");
    switch (format) {
        case 0:
            // A 6-byte header and one glyph byte for each of 256 characters.
            if (!cmap.has(at, 262)) return fail(error, "a character map is cut short");
            return true;
        case 6: {
            uint32_t n = cmap.u16(at + 8);
            if (!cmap.has(at, 10 + uint64_t{n} * 2))
                return fail(error, "a character map is cut short");
            return true;
        }
        case 4: {
            if (!cmap.has(at, 14)) return fail(error, "a character map is cut short");
            // The file stores twice the segment count, which is also the byte size of each of the
            // four arrays below.
            uint32_t segX2 = cmap.u16(at + 6);
            uint32_t seg = segX2 / 2;
            if (seg == 0 || segX2 % 2) return fail(error, "a character map has no segments");
            // The lookup is a binary search steered by these three: they must be the ones
            // the segment count gives, or it walks off the arrays.
            uint32_t pow = 1, log = 0;
            // Finds the largest power of two within the count. Five segments give pow 4 and log 2,
            // so the three fields must be 8, 2 and 10 - 8 = 2.
            while (pow * 2 <= seg) {
                pow *= 2;
                ++log;
            }
            if (cmap.u16(at + 8) != pow * 2 || cmap.u16(at + 10) != log ||
                cmap.u16(at + 12) != segX2 - pow * 2)
                return fail(error, "a character map's search fields are wrong");
            // Four arrays follow the 14-byte header, with 2 bytes of padding after the first. For
            // five segments they start at 14, 26, 36 and 46 from `at`.
            uint64_t ends = at + 14, starts = ends + segX2 + 2, deltas = starts + segX2,
                     rangeOffsets = deltas + segX2;
            if (!cmap.has(rangeOffsets, segX2)) return fail(error, "a character map is cut short");
            for (uint32_t i = 0; i < seg; ++i) {
                uint32_t end = cmap.u16(ends + i * 2), start = cmap.u16(starts + i * 2);
                uint32_t ro = cmap.u16(rangeOffsets + i * 2);
                if (start > end) return fail(error, "a character map segment is reversed");
                // Zero means the glyph comes from the delta alone, with no further read.
                if (ro == 0) continue;
                // The offset counts from its own place in the array. The segment's last character
                // reads farthest, so testing that one covers the rest.
                uint64_t last = rangeOffsets + i * 2 + ro + uint64_t{end - start} * 2;
                if (!cmap.has(last, 2)) return fail(error, "a character map points outside itself");
            }
            return true;
        }
        case 12:
        case 13: {
            // A 16-byte header, then 12 bytes per group. The glyph numbers inside aren't compared
            // with the glyph count here.
            uint32_t groups = cmap.u32(at + 12);
            if (!cmap.has(at, 16 + uint64_t{groups} * 12))
                return fail(error, "a character map is cut short");
            return true;
        }
        case 2:
            // The rasteriser stops the program on this format rather than read it.
            return fail(error, "a character map has a format the font reader can't take");
        default:
            return true;  // read as "no glyph"
    }
}

bool checkCmap(const Tables& t, std::string& error) {
    const Tables::Entry* e = t.find("cmap");
    if (!e) return fail(error, "the font has no character map");
    Span cmap = t.span(*e);
    uint32_t n = cmap.u16(2);
    if (!cmap.has(4, uint64_t{n} * 8)) return fail(error, "the character map table is cut short");
    // Each 8-byte record holds its subtable's offset in the last 4 bytes. All subtables must pass,
    // whichever the rasteriser will pick.
    for (uint32_t i = 0; i < n; ++i)
        if (!checkCmapSubtable(cmap, cmap.u32(4 + uint64_t{i} * 8 + 4), error)) return false;
    return true;
}

struct GlyphFacts {
    std::vector<uint32_t> offsets;  // loca: numGlyphs + 1 offsets into glyf
    int32_t height = 0;             // ascent - descent, in font units
};

bool checkSimpleGlyph(Span& g, int contours, std::string& error) {
    // The outline starts after the 10-byte header: contour count and box.
    uint64_t at = 10;
    uint32_t last = 0;
    for (int c = 0; c < contours; ++c) {
        uint32_t end = g.u16(at + uint64_t(c) * 2);
        // Ends must strictly rise, because the last one sets the point count: contours ending at 3
        // and 7 make 8 points.
        if (c > 0 && end <= last) return fail(error, "a glyph's contours are out of order");
        last = end;
    }
    at += uint64_t(contours) * 2;
    uint32_t points = last + 1;
    uint32_t instructions = g.u16(at);
    at += 2 + instructions;
    uint64_t xBytes = 0, yBytes = 0;
    for (uint32_t p = 0; p < points;) {
        uint32_t flags = g.u8(at++);
        uint32_t repeat = 1;
        // With this bit set, the next byte says how many more points share the flags.
        if (flags & 8) repeat += g.u8(at++);
        // A failed read ends the loop early; the test after it reports the failure.
        if (!g.ok()) break;
        // A coordinate takes one byte, none when it repeats the previous one, or two. Flags 0x0B
        // with a repeat byte of 3 cover 4 points: 4 bytes of x and 8 of y.
        uint64_t xs = (flags & 2) ? 1 : ((flags & 16) ? 0 : 2);
        uint64_t ys = (flags & 4) ? 1 : ((flags & 32) ? 0 : 2);
        xBytes += xs * repeat;
        yBytes += ys * repeat;
        p += repeat;
    }
    if (!g.ok() || !g.has(at, xBytes + yBytes))
        return fail(error, "a glyph's outline is cut short");
    return true;
}

// Walks the component list and notes the glyphs it names in `parts`; whether they nest soundly is
// known only once all glyphs have been read.
bool checkCompositeGlyph(Span& g, int glyphCount, std::vector<int>& parts, std::string& error) {
    uint64_t at = 10;
    for (;;) {
        uint32_t flags = g.u16(at);
        uint32_t index = g.u16(at + 2);
        // Components placed by matching points stop the rasteriser: only offsets are taken.
        if (g.ok() && !(flags & 2))
            return fail(error, "a composite glyph is placed in a way the font reader can't take");
        // Past flags and index come two offsets, as words or bytes, then a transform of one, two
        // or four 2-byte numbers. Flags 0x63 add up to 4 + 4 + 4 = 12 bytes.
        at += 4 + ((flags & 1) ? 4 : 2);
        if (flags & 8)
            at += 2;
        else if (flags & 0x40)
            at += 4;
        else if (flags & 0x80)
            at += 8;
        // Each round moves on by at least 6 bytes, so this test also ends a list whose "more" bit
        // (0x20) never clears.
        if (!g.ok() || !g.has(at, 0)) return fail(error, "a composite glyph is cut short");
        if (static_cast<int>(index) >= glyphCount)
            return fail(error, "a composite glyph names a glyph the font lacks");
        parts.push_back(static_cast<int>(index));
        if (!(flags & 0x20)) return true;
    }
}

// Composite glyphs are drawn by recursion: a cycle (or a very deep chain) would never end.
bool checkCompositeDepth(const std::vector<std::vector<int>>& parts, std::string& error) {
    constexpr int kMaxDepth = 16;
    // Filled by a depth-first walk with its own stack, so a hostile chain can't exhaust the
    // program's. Each glyph is finished once and its depth reused.
    std::vector<int> depth(parts.size(), -1);  // -1 not yet known, -2 on the current path
    struct Frame {
        int glyph;
        size_t next;
    };
    for (size_t root = 0; root < parts.size(); ++root) {
        if (depth[root] >= 0) continue;
        std::vector<Frame> stack{{static_cast<int>(root), 0}};
        depth[root] = -2;
        while (!stack.empty()) {
            Frame& f = stack.back();
            const auto& kids = parts[static_cast<size_t>(f.glyph)];
            if (f.next < kids.size()) {
                // `next` is advanced before the push below, which may move the stack and leave `f`
                // dangling; the loop then fetches it again.
                int kid = kids[f.next++];
                // Meeting a glyph still on the path closes a loop, as when 5 contains 7 and 7
                // contains 5.
                if (depth[static_cast<size_t>(kid)] == -2)
                    return fail(error, "a composite glyph contains itself");
                if (depth[static_cast<size_t>(kid)] == -1) {
                    if (stack.size() >= kMaxDepth)
                        return fail(error, "composite glyphs nest too deep");
                    depth[static_cast<size_t>(kid)] = -2;
                    stack.push_back({kid, 0});
                }
                continue;
            }
            // By now every part has its depth. A glyph without parts gets 0, others one more than
            // their deepest part.
            int d = 0;
            for (int kid : kids)
                d = std::max(d, depth[static_cast<size_t>(kid)] + 1);
            // The stack test misses chains joined to parts measured earlier: a part already known
            // at depth 16 makes this one 17.
            if (d > kMaxDepth) return fail(error, "composite glyphs nest too deep");
            depth[static_cast<size_t>(f.glyph)] = d;
            stack.pop_back();
        }
    }
    return true;
}

bool checkGlyphs(const Tables& t, const GlyphFacts& facts, std::string& error) {
    const Tables::Entry* glyf = t.find("glyf");
    if (!glyf) return fail(error, "the font has no glyph outlines");
    // There is one more offset than glyphs, and checkMetrics() has refused fonts with none.
    int count = static_cast<int>(facts.offsets.size()) - 1;
    std::vector<std::vector<int>> parts(static_cast<size_t>(count));
    // With a line height of 2000 units, a box may be up to 32,000 wide or high.
    int32_t limit = facts.height * 16;  // a glyph this large is no glyph of a text font
    for (int i = 0; i < count; ++i) {
        uint32_t from = facts.offsets[static_cast<size_t>(i)];
        uint32_t to = facts.offsets[static_cast<size_t>(i) + 1];
        // Rising offsets with the end inside the table put the start inside it too, and keep the
        // length below from wrapping.
        if (to < from || to > glyf->length)
            return fail(error, "the glyph index points outside the outlines");
        if (to == from) continue;  // an empty glyph (a space)
        Span g(t.bytes, uint64_t{glyf->offset} + from, to - from);
        int contours = g.s16(0);
        int32_t x0 = g.s16(2), y0 = g.s16(4), x1 = g.s16(6), y1 = g.s16(8);
        if (!g.ok()) return fail(error, "a glyph is cut short");
        if (x0 > x1 || y0 > y1 || x1 - x0 > limit || y1 - y0 > limit)
            return fail(error, "a glyph's box is out of all proportion");
        // A negative contour count marks a composite glyph. Simple ones leave their list of parts
        // empty.
        bool fine = contours >= 0
                        ? checkSimpleGlyph(g, contours, error)
                        : checkCompositeGlyph(g, count, parts[static_cast<size_t>(i)], error);
        if (!fine) return false;
    }
    return checkCompositeDepth(parts, error);
}

bool checkMetrics(const Tables& t, GlyphFacts& facts, std::string& error) {
    const Tables::Entry *head = t.find("head"), *hhea = t.find("hhea"), *maxp = t.find("maxp"),
                        *hmtx = t.find("hmtx"), *loca = t.find("loca");
    if (!head || !hhea || !maxp || !hmtx || !loca)
        return fail(error, "the font lacks one of its head, hhea, maxp, hmtx or loca tables");
    Span h = t.span(*head), hh = t.span(*hhea), mp = t.span(*maxp), mt = t.span(*hmtx),
         lc = t.span(*loca);
    // Covers the fixed fields read below, so those reads need no tests of their own.
    if (!h.has(0, 54) || !hh.has(0, 36) || !mp.has(0, 6))
        return fail(error, "the font's head, hhea or maxp table is cut short");
    uint32_t unitsPerEm = h.u16(18);
    uint32_t locaFormat = h.u16(50);
    int32_t ascent = hh.s16(4), descent = hh.s16(6);
    uint32_t longMetrics = hh.u16(34);
    uint32_t glyphs = mp.u16(4);
    if (unitsPerEm < 16 || unitsPerEm > 16384) return fail(error, "the font's em size is wrong");
    // Descent is normally negative, so this is a sum of two heights. Glyphs are scaled by dividing
    // by it, so it must be well above zero.
    if (ascent - descent < 16) return fail(error, "the font's line height is wrong");
    if (glyphs == 0) return fail(error, "the font has no glyphs");
    if (locaFormat > 1) return fail(error, "the glyph index has an unknown format");
    // Must come before the size test below, where `glyphs - longMetrics` is unsigned and would
    // wrap.
    if (longMetrics == 0 || longMetrics > glyphs)
        return fail(error, "the font's metrics are wrong");
    // The first glyphs have an advance and a bearing (4 bytes), the rest a bearing only: 100
    // glyphs with 90 long entries need 360 + 20 = 380 bytes.
    if (!mt.has(0, uint64_t{longMetrics} * 4 + uint64_t{glyphs - longMetrics} * 2))
        return fail(error, "the font's metrics table is cut short");
    uint64_t step = locaFormat ? 4 : 2;
    if (!lc.has(0, (uint64_t{glyphs} + 1) * step))
        return fail(error, "the glyph index is cut short");
    // The extra offset closes the last glyph, as a glyph's length is the distance to the next
    // offset.
    facts.offsets.resize(uint64_t{glyphs} + 1);
    // The short format stores half the offset, so 300 means byte 600.
    for (uint32_t i = 0; i <= glyphs; ++i)
        facts.offsets[i] = locaFormat ? lc.u32(uint64_t{i} * 4) : lc.u16(uint64_t{i} * 2) * 2;
    facts.height = ascent - descent;
    return true;
}

}  // namespace

bool checkTrueType(std::string_view bytes, std::string& error) {
    Tables t;
    GlyphFacts facts;
    return readDirectory(bytes, t, error) && checkMetrics(t, facts, error) && checkCmap(t, error) &&
           checkGlyphs(t, facts, error);
}

// Gives 0 when the directory, the maxp table or the count can't be read. A caller testing `index
// >= count` then refuses every glyph.
int trueTypeGlyphCount(std::string_view bytes) {
    Tables t;
    std::string ignored;
    if (!readDirectory(bytes, t, ignored)) return 0;
    const Tables::Entry* maxp = t.find("maxp");
    if (!maxp) return 0;
    Span mp = t.span(*maxp);
    return static_cast<int>(mp.u16(4));
}

}  // namespace platform
