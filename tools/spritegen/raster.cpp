/*
 * Turns shapes into pixels. The shape builders return closures that measure the distance from a
 * point to an outline, and the combinators wrap such closures in new ones. Image samples them at
 * pixel centres, converts distance to coverage and passes it to blend, the one place where drawing
 * changes the buffer. Text takes another route, from stb_truetype glyph bitmaps, but ends in the
 * same blend. Colours come in with straight alpha, are held premultiplied, and are divided out
 * again in writePng.
 */
#include "tools/spritegen/raster.h"

#include <stb_image_write.h>
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace spritegen {

namespace {

float len(V2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}
float dot(V2 a, V2 b) {
    return a.x * b.x + a.y * b.y;
}
float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

}  // namespace

Rgba hex(uint32_t rgb, float alpha) {
    return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, alpha};
}

Rgba mix(Rgba a, Rgba b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

// Folds the point into one quadrant and measures from the inner corner where the rounding starts.
// For half 10 x 10 and r 4, the point (10, 0) from the centre gives q = (4, -6), so 4 + 0 - 4 = 0,
// on the outline; the centre gives 0 - 6 - 4 = -10.
Sdf roundRect(V2 c, V2 half, float r) {
    return [=](V2 p) {
        V2 q{std::abs(p.x - c.x) - half.x + r, std::abs(p.y - c.y) - half.y + r};
        V2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
        return len(outside) + std::min(std::max(q.x, q.y), 0.0f) - r;
    };
}

Sdf circle(V2 c, float r) {
    return [=](V2 p) { return len(p - c) - r; };
}

// w counts to each side of the circle: r 26 and w 9 cover the radii 17 to 35.
Sdf ring(V2 c, float r, float w) {
    return [=](V2 p) { return std::abs(len(p - c) - r) - w; };
}

Sdf capsule(V2 a, V2 b, float r) {
    return [=](V2 p) {
        V2 pa = p - a, ba = b - a;
        // Position of the nearest point along the segment; clamping it to the ends gives the round
        // caps. a and b must differ, since their squared distance is the divisor.
        float h = clamp01(dot(pa, ba) / dot(ba, ba));
        return len(pa - ba * h) - r;
    };
}

// Keeps the smallest squared distance to an edge and takes the root once at the end. Needs at
// least one point, and neighbouring points must differ.
Sdf polygon(std::vector<V2> v) {
    return [v = std::move(v)](V2 p) {
        float d = dot(p - v[0], p - v[0]);
        float s = 1;
        for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
            V2 e = v[j] - v[i], w = p - v[i];
            V2 b = w - e * clamp01(dot(w, e) / dot(e, e));
            d = std::min(d, dot(b, b));
            // Tests whether a horizontal ray from p crosses this edge, upwards or downwards. Each
            // crossing flips the sign, so an odd number means inside. Pairing >= with < makes a
            // corner shared by two edges count once.
            bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
        }
        return s * std::sqrt(d);
    };
}

Sdf unite(Sdf a, Sdf b) {
    return [=](V2 p) { return std::min(a(p), b(p)); };
}
// Negating b swaps its inside and outside, so the maximum is negative only within a and outside b.
Sdf subtract(Sdf a, Sdf b) {
    return [=](V2 p) { return std::max(a(p), -b(p)); };
}
Sdf intersect(Sdf a, Sdf b) {
    return [=](V2 p) { return std::max(a(p), b(p)); };
}
Sdf grow(Sdf a, float by) {
    return [=](V2 p) { return a(p) - by; };
}

Font::Font(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (in) data_.assign(std::istreambuf_iterator<char>(in), {});
}

Image::Image(int w, int h) : w_(w), h_(h), px_(static_cast<size_t>(w) * h * 4, 0.0f) {}

// Source-over on premultiplied values: half-transparent white over opaque black gives 0.5 + 0 *
// 0.5 = 0.5 and alpha 0.5 + 0.5 = 1. There is no bounds check, so callers must pass coordinates
// inside the image.
void Image::blend(int x, int y, Rgba c, float coverage) {
    float a = c.a * coverage;
    if (a <= 0) return;
    float* p = &px_[(static_cast<size_t>(y) * w_ + x) * 4];
    p[0] = c.r * a + p[0] * (1 - a);
    p[1] = c.g * a + p[1] * (1 - a);
    p[2] = c.b * a + p[2] * (1 - a);
    p[3] = a + p[3] * (1 - a);
}

// Coverage is 0.5 when the outline runs through the pixel's centre, 1 from half a pixel inside and
// 0 from half a pixel outside, which gives a one-pixel soft edge.
void Image::paint(const Sdf& shape, Rgba color) {
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x)
            blend(x, y, color, clamp01(0.5f - shape({x + 0.5f, y + 0.5f})));
}

void Image::paintGradient(const Sdf& shape, Rgba top, Rgba bottom, float y0, float y1) {
    for (int y = 0; y < h_; ++y) {
        // One colour per row; rows beyond y0 or y1 keep the end colours. The minimum of 1 avoids
        // dividing by zero when both are equal.
        Rgba c = mix(top, bottom, clamp01((y + 0.5f - y0) / std::max(1.0f, y1 - y0)));
        for (int x = 0; x < w_; ++x)
            blend(x, y, c, clamp01(0.5f - shape({x + 0.5f, y + 0.5f})));
    }
}

void Image::shadow(const Sdf& shape, V2 offset, float blur, Rgba color) {
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            // Sampling at the point minus the offset moves the shape by plus the offset. The fade
            // is linear across `blur` pixels, half on each side of the outline. It fills the
            // inside too, so the shadow has to be painted before its shape.
            float d = shape(V2{x + 0.5f, y + 0.5f} - offset);
            blend(x, y, color, clamp01(0.5f - d / std::max(blur, 1.0f)));
        }
}

void Image::text(const Font& font, const std::string& s, V2 center, float size, Rgba color) {
    if (!font.ok()) return;
    stbtt_fontinfo info;
    if (!stbtt_InitFont(&info, font.data().data(), 0)) return;
    float scale = stbtt_ScaleForPixelHeight(&info, size);
    int ascent, descent, gap;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    // Width first, to centre the line (ASCII only: these are labels we write ourselves).
    float width = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        int adv, lsb;
        stbtt_GetCodepointHMetrics(&info, s[i], &adv, &lsb);
        width += adv * scale;
        if (i + 1 < s.size()) width += stbtt_GetCodepointKernAdvance(&info, s[i], s[i + 1]) * scale;
    }
    float x = center.x - width / 2;
    // Descent is negative in stb_truetype and y grows downwards. With scaled ascent 16 and descent
    // -4 the baseline lies 6 below the centre, so the line spans -10 to +10 around it.
    float baseline = center.y + (ascent + descent) * scale / 2;
    for (size_t i = 0; i < s.size(); ++i) {
        int w, h, xo, yo;
        unsigned char* bmp = stbtt_GetCodepointBitmap(&info, scale, scale, s[i], &w, &h, &xo, &yo);
        // Only the bitmap's position is rounded; x itself stays fractional, so rounding errors
        // don't add up along the line.
        int ox = static_cast<int>(std::lround(x)) + xo;
        int oy = static_cast<int>(std::lround(baseline)) + yo;
        for (int yy = 0; yy < h; ++yy)
            for (int xx = 0; xx < w; ++xx) {
                int px = ox + xx, py = oy + yy;
                if (px >= 0 && py >= 0 && px < w_ && py < h_)
                    blend(px, py, color, bmp[yy * w + xx] / 255.0f);
            }
        stbtt_FreeBitmap(bmp, nullptr);
        int adv, lsb;
        stbtt_GetCodepointHMetrics(&info, s[i], &adv, &lsb);
        x += adv * scale;
        if (i + 1 < s.size()) x += stbtt_GetCodepointKernAdvance(&info, s[i], s[i + 1]) * scale;
    }
}

bool Image::writePng(const std::string& path) const {
    std::vector<unsigned char> out(px_.size());
    for (size_t i = 0; i < px_.size(); i += 4) {
        float a = px_[i + 3];
        for (int k = 0; k < 3; ++k) {
            // Undoes the premultiplication: 0.25 stored with alpha 0.5 becomes 0.5, written as
            // 128. Fully transparent pixels become black instead of dividing by zero.
            float c = a > 0 ? px_[i + k] / a : 0;  // straight alpha in the file
            out[i + k] = static_cast<unsigned char>(std::lround(clamp01(c) * 255));
        }
        out[i + 3] = static_cast<unsigned char>(std::lround(clamp01(a) * 255));
    }
    return stbi_write_png(path.c_str(), w_, h_, 4, out.data(), w_ * 4) != 0;
}

std::string systemFontFile(const char* pattern, const char* fallback) {
    // fontconfig's command-line tool, so the tools need no library for it. The patterns are
    // the tools' own constants.
    std::string cmd = std::string("fc-match -f '%{file}' '") + pattern + "' 2>/dev/null";
    std::string out;
    if (FILE* p = ::popen(cmd.c_str(), "r")) {
        char buf[512];
        while (size_t n = std::fread(buf, 1, sizeof buf, p))
            out.append(buf, n);
        ::pclose(p);
    }
    // A pipe that can't be opened and a command that prints nothing both end here with the
    // fallback. The format has no newline, so the path needs no trimming.
    return out.empty() ? fallback : out;
}

}  // namespace spritegen
