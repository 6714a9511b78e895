/*
 * Turns UTF-8 text into positioned quads, from a TrueType font packed into bitmaps by size or from
 * built-in stroke glyphs. Loading tries one source after another and falls back to the strokes, so
 * a caller gets a usable font whatever is installed. Layout decodes the text, picks or builds an
 * atlas, breaks lines and then places each character. Atlases are built on first use and kept in
 * the font. The font's bytes must stay in place as long as the font lives, because the rasteriser
 * reads glyphs straight from them.
 */
#include "platform/sdl/font.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <stb_truetype.h>

#ifdef CAFE_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

#include "engine/core/assets.h"
#include "engine/core/log.h"
#include "engine/core/utf8.h"
#include "platform/sdl/font_check.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb_easy_font.h>
#pragma GCC diagnostic pop

namespace platform {

// Defined here so that users of the header need not include stb_truetype.
struct Font::Info {
    stbtt_fontinfo info;
};

// Must stay in this file: destroying the unique_ptr to Info needs the complete type, which the
// header only declares.
Font::~Font() = default;

std::vector<int> decodeUtf8(const std::string& s) {
    std::vector<int> out;
    for (size_t i = 0; i < s.size();) {
        // Each byte that starts no valid sequence shows as one replacement character.
        engine::Utf8Sequence seq = engine::decodeUtf8At(s, i);
        out.push_back(seq.length ? static_cast<int>(seq.codePoint) : 0xFFFD);
        // Steps at least one byte, so the loop ends on malformed input too.
        i += seq.length ? seq.length : 1;
    }
    return out;
}

namespace {

// Latin, Latin-1, Latin Extended-A, Greek, Cyrillic, and the punctuation people type.
constexpr int kRanges[][2] = {{32, 95},   {160, 96},    {256, 128},  {880, 144},
                              {1024, 96}, {0x2010, 24}, {0x20AC, 1}, {0xFFFD, 1}};

// Returns the path of the closest match, or an empty string without fontconfig, its configuration
// or a match. A match can be a different font from the one asked for, so callers that care must
// look at the family.
std::string fontconfigFile(const char* pattern, std::string* family) {
#ifdef CAFE_HAVE_FONTCONFIG
    std::string out;
    FcConfig* cfg = FcInitLoadConfigAndFonts();
    if (!cfg) return out;
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
    // Both substitutions have to run before the match: they fill in the configuration's rules and
    // the defaults that matching relies on.
    FcConfigSubstitute(cfg, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result;
    FcPattern* match = FcFontMatch(cfg, pat, &result);
    if (match) {
        FcChar8* file = nullptr;
        FcChar8* fam = nullptr;
        // The strings belong to the matched pattern, so they are copied before it is destroyed.
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
            out = reinterpret_cast<const char*>(file);
        if (family && FcPatternGetString(match, FC_FAMILY, 0, &fam) == FcResultMatch && fam)
            *family = reinterpret_cast<const char*>(fam);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
    FcConfigDestroy(cfg);
    return out;
#else
    (void)pattern;
    (void)family;
    return {};
#endif
}

}  // namespace

// Leaves the font data and Info empty, so nothing may ask this font for an atlas; layout tests the
// flag first.
std::unique_ptr<Font> Font::builtIn() {
    std::unique_ptr<Font> f(new Font());
    f->builtIn_ = true;
    f->name_ = "built-in stroke font";
    return f;
}

std::unique_ptr<Font> Font::fromBytes(std::string bytes, std::string name, std::string& error) {
    std::unique_ptr<Font> f(new Font());
    // Moved to its final place before the parser starts, since stbtt_fontinfo keeps a pointer into
    // these bytes. The string must not change afterwards.
    f->data_ = std::move(bytes);
    f->name_ = std::move(name);
    f->info_ = std::make_unique<Info>();
    // The rasteriser trusts the file's offsets: it sees only a font that passed the check.
    if (!checkTrueType(f->data_, error)) return nullptr;
    const auto* d = reinterpret_cast<const unsigned char*>(f->data_.data());
    int offset = stbtt_GetFontOffsetForIndex(d, 0);
    if (offset < 0 || !stbtt_InitFont(&f->info_->info, d, offset)) {
        error = "not a TrueType font";
        return nullptr;
    }
    // Every character drawn must map to a glyph the font has: the metrics of any other are
    // read from past the end of their table.
    int glyphs = trueTypeGlyphCount(f->data_);
    // Each entry is a first code point and a count: {32, 95} checks 32 to 126. A character the
    // font doesn't map gets glyph 0, which passes when the font has at least one glyph.
    for (const auto& r : kRanges)
        for (int c = r[0]; c < r[0] + r[1]; ++c)
            if (stbtt_FindGlyphIndex(&f->info_->info, c) >= glyphs) {
                error = "the character map names glyphs the font lacks";
                return nullptr;
            }
    return f;
}

// Tries the preferred file, or CAFE_FONT when that is empty, then DejaVu Sans, then another sans
// font, then the strokes. It never returns null, and it logs only when it settles for something
// other than the first choice.
std::unique_ptr<Font> Font::load(const std::string& preferred, engine::Log& log) {
    std::vector<std::string> tried;
    auto attempt = [&](const std::string& path) -> std::unique_ptr<Font> {
        // An empty path is no failure and is not recorded, so the front of the list is the first
        // font that was really tried.
        if (path.empty()) return nullptr;
        std::string error;
        auto bytes = engine::readFile(path);
        if (!bytes) error = "can't read the file";
        std::unique_ptr<Font> f = bytes ? fromBytes(std::move(*bytes), path, error) : nullptr;
        if (!f) tried.push_back(path + " (" + error + ")");
        return f;
    };
    std::string wanted = preferred;
    if (wanted.empty())
        if (const char* env = std::getenv("CAFE_FONT")) wanted = env;
    if (auto f = attempt(wanted)) return f;
    std::string family;
    std::string dejavu = fontconfigFile("DejaVu Sans:style=Book", &family);
    // fontconfig offers a substitute when DejaVu is absent; the family name tells the two apart.
    if (family.find("DejaVu") != std::string::npos)
        if (auto f = attempt(dejavu)) {
            if (!tried.empty())
                log.warning("Font not loaded: " + tried.front() + "; using " + dejavu);
            return f;
        }
    // Some other sans font of the system, or the built-in one.
    std::string other = fontconfigFile("sans-serif", nullptr);
    // Worded before the last attempt, so the warning gives the first reason and not the failure of
    // the fallback font.
    std::string why = tried.empty() ? std::string("DejaVu Sans is not installed")
                                    : "Font not loaded: " + tried.front();
    if (auto f = attempt(other)) {
        log.warning(why + "; using " + other);
        return f;
    }
    log.warning(why + "; using the built-in stroke font");
    return builtIn();
}

// The reference stays good while the font lives, as each atlas has its own allocation and none is
// dropped. Needs a font made from bytes.
const FontAtlas& Font::atlasFor(float pixelSize, bool wide) {
    // Sizes are rounded into buckets so a few atlases serve every label; large text is
    // drawn from the largest one, scaled.
    int px = static_cast<int>(std::lround(pixelSize));
    // For example, 5 becomes 8, 31 becomes 30, 51 becomes 48 and 200 becomes 96.
    px = std::clamp(px, 8, 96);
    if (px > 48)
        px = px / 4 * 4;
    else if (px > 24)
        px = px / 2 * 2;
    // Most labels are plain ASCII: their atlas rasterizes a sixth of the glyphs, which is
    // most of what the first menu frame waits for. The glyphs are the same in either.
    auto& slot = atlases_[px * 2 + (wide ? 1 : 0)];
    // Each size has two keys: 24 pixels uses 48 for the ASCII atlas and 49 for the wide one.
    if (slot) return *slot;
    slot = std::make_unique<FontAtlas>();
    FontAtlas& a = *slot;
    a.pixelSize = px;
    std::vector<std::array<int, 2>> wanted;
    for (const auto& r : kRanges)
        if (wide || r[0] == 32 || r[0] == 0xFFFD) wanted.push_back({r[0], r[1]});
    // The glyphs' own boxes size the bitmap: a generous guess would zero and upload
    // megabytes for the largest sizes.
    float glyphScale = stbtt_ScaleForPixelHeight(&info_->info, static_cast<float>(px));
    double area = 0;
    for (const auto& r : wanted)
        for (int c = r[0]; c < r[0] + r[1]; ++c) {
            int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            stbtt_GetCodepointBitmapBox(&info_->info, c, glyphScale, glyphScale, &x0, &y0, &x1,
                                        &y1);
            // The extra pixel each way matches the padding given to the packer below.
            area += static_cast<double>(x1 - x0 + 1) * (y1 - y0 + 1);
        }
    // The 1.4 leaves room for gaps between boxes. An area of 50000 asks for 70000 pixels: 256
    // squared is 65536, so the side becomes 512.
    int side = 128;
    while (static_cast<double>(side) * side < area * 1.4 && side < 4096)
        side *= 2;
    for (const auto& r : wanted) {
        FontAtlas::Range range;
        range.first = r[0];
        range.count = r[1];
        range.packed.resize(sizeof(stbtt_packedchar) * static_cast<size_t>(r[1]));
        a.ranges.push_back(std::move(range));
    }
    std::vector<stbtt_pack_range> ranges;
    // The packer writes through pointers into these buffers, so they must not be resized until
    // packing is done.
    for (auto& r : a.ranges) {
        stbtt_pack_range pr{};
        pr.font_size = static_cast<float>(px);
        pr.first_unicode_codepoint_in_range = r.first;
        pr.num_chars = r.count;
        pr.chardata_for_range = reinterpret_cast<stbtt_packedchar*>(r.packed.data());
        ranges.push_back(pr);
    }
    // Packed square, then cut to the rows the glyphs took (a bigger square if they did not
    // all fit), with the solid rows below.
    int used = 0;
    for (;; side *= 2) {
        // Cleared on every try, because a failed one leaves some glyphs drawn.
        a.bitmap.assign(static_cast<size_t>(side) * static_cast<size_t>(side), 0);
        stbtt_pack_context pc;
        stbtt_PackBegin(&pc, a.bitmap.data(), side, side, 0, 1, nullptr);
        int all = stbtt_PackFontRanges(&pc, reinterpret_cast<const unsigned char*>(data_.data()), 0,
                                       ranges.data(), static_cast<int>(ranges.size()));
        stbtt_PackEnd(&pc);
        // At 4096 a partial result is accepted, which keeps the loop finite.
        if (all || side >= 4096) break;
    }
    for (const auto& r : a.ranges) {
        const auto* pcs = reinterpret_cast<const stbtt_packedchar*>(r.packed.data());
        for (int i = 0; i < r.count; ++i)
            used = std::max(used, static_cast<int>(pcs[i].y1) + 1);
    }
    // At least one row, so that the packed height is never zero.
    used = std::clamp(used, 1, side);
    a.width = side;
    a.packedHeight = used;
    // With 100 rows used the height is 104, and solid() samples at 102/104, in the middle of the
    // white rows.
    a.height = used + 4;
    a.bitmap.resize(static_cast<size_t>(side) * static_cast<size_t>(a.height), 255);
    // resize fills only what it adds. Cutting a 256 square to 204 rows adds nothing, so the last
    // four rows still hold zeros until this line whitens them.
    std::fill(a.bitmap.begin() + static_cast<long>(side) * used, a.bitmap.end(), 255);
    a.bitmap.shrink_to_fit();  // the packing square was larger than the rows kept
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&info_->info, &asc, &desc, &gap);
    // Font units become pixels at the atlas's size. Descent is normally negative, which is why
    // layout subtracts it for the line height.
    a.ascent = static_cast<float>(asc) * glyphScale;
    a.descent = static_cast<float>(desc) * glyphScale;
    a.lineGap = static_cast<float>(gap) * glyphScale;
    return a;
}

// Finds the range holding the character; ok stays false when there is none, and callers then ask
// for U+FFFD, which both kinds of atlas include.
Font::Glyph Font::glyph(const FontAtlas& a, int cp) const {
    Glyph g;
    for (const auto& r : a.ranges) {
        if (cp < r.first || cp >= r.first + r.count) continue;
        const auto* pc = reinterpret_cast<const stbtt_packedchar*>(r.packed.data());
        float x = 0, y = 0;
        stbtt_aligned_quad q;
        // Moves x on from zero by the glyph's advance, so x afterwards is the advance itself.
        stbtt_GetPackedQuad(pc, a.width, a.packedHeight, cp - r.first, &x, &y, &q, 0);
        g.advance = x;
        g.quad.rect = {q.x0, q.y0, q.x1 - q.x0, q.y1 - q.y0};
        // The quad's coordinates are fractions of the packed rows, but the texture is four rows
        // taller. With 100 of 104 rows, 0.5 becomes about 0.48.
        float vs = static_cast<float>(a.packedHeight) / static_cast<float>(a.height);
        g.quad.uv = {q.s0, q.t0 * vs, q.s1 - q.s0, (q.t1 - q.t0) * vs};
        g.ok = true;
        return g;
    }
    return g;
}

// A null atlas means the stroke font, whose units are taken as 12 to the pixel size; characters
// outside printable ASCII are measured as a question mark, as they are drawn.
float Font::advance(const FontAtlas* a, float pixelSize, int cp) const {
    if (!a) {
        char s[2] = {static_cast<char>(cp >= 32 && cp < 127 ? cp : '?'), 0};
        return static_cast<float>(stb_easy_font_width(s)) * pixelSize / 12.0f;
    }
    Glyph g = glyph(*a, cp);
    if (!g.ok) g = glyph(*a, 0xFFFD);
    return g.advance * pixelSize / static_cast<float>(a->pixelSize);
}

// Line breaking and placement both measure with advance(), so a change to widths belongs there or
// the two will disagree.
std::vector<GlyphQuad> Font::layout(const std::string& utf8, float pixelSize,
                                    const engine::Rect& box, engine::TextAnchor align, bool wrap,
                                    float lineSpacing, const FontAtlas** atlasOut) {
    std::vector<int> cps = decodeUtf8(utf8);
    // The ASCII range ends at 126, so 127 already needs the wide atlas.
    bool wide = std::any_of(cps.begin(), cps.end(), [](int cp) { return cp >= 127; });
    const FontAtlas* a = builtIn_ ? nullptr : &atlasFor(pixelSize, wide);
    if (atlasOut) *atlasOut = a;
    float k = a ? pixelSize / static_cast<float>(a->pixelSize) : pixelSize / 12.0f;
    float ascent = a ? a->ascent * k : pixelSize * 0.8f;
    float lineHeight =
        (a ? (a->ascent - a->descent + a->lineGap) * k : pixelSize * 1.2f) * lineSpacing;

    // Break into lines: at "\n", and at spaces (or anywhere, for a word too long) when
    // wrapping.
    std::vector<std::vector<int>> lines(1);
    float lineWidth = 0;
    size_t lastSpace = std::string::npos;
    float widthAtSpace = 0;
    for (int cp : cps) {
        if (cp == '\n') {
            lines.emplace_back();
            lineWidth = 0;
            lastSpace = std::string::npos;
            continue;
        }
        if (cp == '\r') continue;
        float adv = advance(a, pixelSize, cp);
        auto& line = lines.back();
        // A space never forces a break and may hang over the edge. An empty line takes its first
        // character however narrow the box, so breaking always makes progress.
        if (wrap && lineWidth + adv > box.width && !line.empty() && cp != ' ') {
            if (lastSpace != std::string::npos) {
                // Say each character is 10 wide, the box is 50 and the text is "aa bbb". At the
                // last b the width is 50 and the space sits at index 2 with 30 up to its end. "bb"
                // moves down, the line shrinks to "aa", and the new width is 50 - 30 = 20.
                std::vector<int> rest(line.begin() + static_cast<long>(lastSpace) + 1, line.end());
                line.resize(lastSpace);
                lines.push_back(std::move(rest));
                lineWidth -= widthAtSpace;
            } else {
                lines.emplace_back();
                lineWidth = 0;
            }
            // The index belonged to the line just closed.
            lastSpace = std::string::npos;
        }
        // Fetched again because adding a line may have moved the vector's storage.
        auto& cur = lines.back();
        if (cp == ' ') {
            lastSpace = cur.size();
            widthAtSpace = lineWidth + adv;
        }
        cur.push_back(cp);
        lineWidth += adv;
    }

    // The anchor counts across three columns, row by row: 4 gives column 1 and row 1, centred both
    // ways.
    int col = static_cast<int>(align) % 3, row = static_cast<int>(align) / 3;
    float blockHeight = lineHeight * static_cast<float>(lines.size());
    float top = box.y;
    if (row == 1) top = box.y + (box.height - blockHeight) * 0.5f;
    if (row == 2) top = box.y + box.height - blockHeight;

    std::vector<GlyphQuad> out;
    for (size_t li = 0; li < lines.size(); ++li) {
        const auto& line = lines[li];
        // Measured afresh, since breaking kept only the last line's width.
        float w = 0;
        for (int cp : line)
            w += advance(a, pixelSize, cp);
        float x = box.x;
        if (col == 1) x = box.x + (box.width - w) * 0.5f;
        if (col == 2) x = box.x + box.width - w;
        float baseline = top + lineHeight * static_cast<float>(li) + ascent;
        for (int cp : line) {
            if (a) {
                Glyph g = glyph(*a, cp);
                if (!g.ok) g = glyph(*a, 0xFFFD);
                if (cp != ' ' && g.ok)
                    out.push_back({{x + g.quad.rect.x * k, baseline + g.quad.rect.y * k,
                                    g.quad.rect.width * k, g.quad.rect.height * k},
                                   g.quad.uv});
            } else if (cp > 32) {
                // The stroke font: its segments, as rectangles.
                char s[2] = {static_cast<char>(cp < 127 ? cp : '?'), 0};
                // Holds 64 quads of 16 floats. It is shared between calls, so stroke text must be
                // laid out by one thread at a time.
                static float buf[4 * 4 * 64];
                int quads = stb_easy_font_print(0, 0, s, nullptr, buf, sizeof(buf));
                for (int q = 0; q < quads; ++q) {
                    const float* v = buf + q * 16;  // 4 vertices of x, y, z, colour
                    // Vertices 0 and 2 are opposite corners, enough for a rectangle.
                    float x0 = v[0], y0 = v[1], x1 = v[8], y1 = v[9];
                    // Stroke coordinates run down from the top of the line, hence the ascent taken
                    // off the baseline.
                    out.push_back(
                        {{x + x0 * k, baseline - ascent + y0 * k, (x1 - x0) * k, (y1 - y0) * k},
                         {}});
                }
            }
            x += advance(a, pixelSize, cp);
        }
    }
    return out;
}

}  // namespace platform
