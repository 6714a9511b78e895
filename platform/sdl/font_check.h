#pragma once
// A TrueType file is checked before the rasteriser sees it: the rasteriser trusts every
// offset and count in the file, so a file cut short or with a bad table would make it read
// outside the bytes (or recurse for ever through composite glyphs). This walks the tables it
// uses — the directory, head, hhea, maxp, hmtx, cmap, loca and every glyph — and says what
// is wrong with the first bad one.
#include <string>
#include <string_view>

namespace platform {

// True when the bytes are one TrueType font whose tables the rasteriser can read safely.
bool checkTrueType(std::string_view bytes, std::string& error);

// The glyph count the checked font declares (its maxp table); 0 when there is none.
int trueTypeGlyphCount(std::string_view bytes);

}  // namespace platform
