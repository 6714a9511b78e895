#pragma once
// Text for the UI: a TrueType font (the system's DejaVu Sans, found through fontconfig, or
// a file named by the CAFE_FONT setting) rasterised by stb_truetype into one glyph atlas
// per pixel size, and the layout of labels (wrapping, alignment, line spacing).
// Without a usable font file the built-in stroke font draws the text (plain rectangles,
// no texture) after one log line, so labels stay readable.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/rect.h"
#include "engine/ui/graphic.h"

namespace engine {
class Log;
}

namespace platform {

struct GlyphQuad {
    engine::Rect rect;  // window pixels
    engine::Rect uv;    // in the atlas; unused for the built-in font
};

// One pixel size of the font: an 8-bit coverage bitmap and where each glyph sits in it.
struct FontAtlas {
    int pixelSize = 0;
    int width = 0, height = 0;  // of the bitmap: the packed glyphs, then 4 solid rows
    int packedHeight = 0;
    std::vector<unsigned char> bitmap;
    // Texture coordinates of solid coverage (the rows below the glyphs), so plain
    // rectangles can be drawn from the atlas too, in the same batch as text.
    engine::Rect solid() const {
        float v = (static_cast<float>(packedHeight) + 2.0f) / static_cast<float>(height);
        return {0.5f / static_cast<float>(width), v, 0, 0};
    }
    float ascent = 0, descent = 0, lineGap = 0;
    struct Range {
        int first = 0, count = 0;
        std::vector<unsigned char> packed;  // stbtt_packedchar[count]
    };
    std::vector<Range> ranges;
};

class Font {
  public:
    // `preferred`: a font file to use first (may be empty).
    static std::unique_ptr<Font> load(const std::string& preferred, engine::Log& log);
    // From the bytes of a font file. Null (with `error`) when they are no usable font.
    static std::unique_ptr<Font> fromBytes(std::string bytes, std::string name, std::string& error);
    static std::unique_ptr<Font> builtIn();
    ~Font();

    bool isBuiltIn() const { return builtIn_; }
    const std::string& name() const { return name_; }

    // Lays a label out in `box` at `pixelSize`. `atlas` gets the atlas the quads refer to
    // (null for the built-in font).
    std::vector<GlyphQuad> layout(const std::string& utf8, float pixelSize, const engine::Rect& box,
                                  engine::TextAnchor align, bool wrap, float lineSpacing,
                                  const FontAtlas** atlas);

  private:
    Font() = default;
    // `wide`: with every range the font is used for, not only ASCII.
    const FontAtlas& atlasFor(float pixelSize, bool wide);
    struct Glyph {
        float advance = 0;
        GlyphQuad quad;  // relative to the pen at the baseline
        bool ok = false;
    };
    Glyph glyph(const FontAtlas& a, int codepoint) const;
    float advance(const FontAtlas* a, float pixelSize, int codepoint) const;

    bool builtIn_ = false;
    std::string name_;
    std::string data_;
    struct Info;
    std::unique_ptr<Info> info_;
    std::map<int, std::unique_ptr<FontAtlas>> atlases_;
};

// The code points of UTF-8 text (invalid bytes become U+FFFD).
std::vector<int> decodeUtf8(const std::string& s);

}  // namespace platform
