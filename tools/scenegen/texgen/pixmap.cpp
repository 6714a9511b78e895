/*
 * Turns colour functions of position into PNG files and supplies the colour arithmetic and noise
 * those functions are built from. A Pixmap holds float colours row by row; fill() and over()
 * compute them, and values may leave 0..1 until writePng() clamps them to bytes. fbm() stacks
 * calls to noise(), which blends hash01() values at wrapped lattice points, so the result depends
 * on the arguments alone.
 */
#include "tools/scenegen/texgen/pixmap.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>

namespace texgen {

Color rgb(uint32_t hex, float alpha) {
    return {((hex >> 16) & 255) / 255.0f, ((hex >> 8) & 255) / 255.0f, (hex & 255) / 255.0f, alpha};
}

Color mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

Color scale(Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

float smoothstep(float e0, float e1, float x) {
    float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

float fract(float x) {
    return x - std::floor(x);
}

Pixmap::Pixmap(int w, int h) : w_(w), h_(h), px_(static_cast<size_t>(w * h)) {}

// Unlike set(), this has no bounds test: x and y must lie inside the picture.
Color Pixmap::at(int x, int y) const {
    return px_[static_cast<size_t>(y * w_ + x)];
}

void Pixmap::set(int x, int y, Color c) {
    if (x >= 0 && y >= 0 && x < w_ && y < h_) px_[static_cast<size_t>(y * w_ + x)] = c;
}

void Pixmap::fill(const std::function<Color(float, float)>& f) {
    static const float kOffsets[4][2] = {
        {0.25f, 0.25f}, {0.75f, 0.25f}, {0.25f, 0.75f}, {0.75f, 0.75f}};
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            // scale() leaves alpha alone, so the alpha sum is divided by four separately below.
            Color sum{0, 0, 0, 0};
            for (const auto& o : kOffsets) {
                Color c = f(static_cast<float>(x) + o[0], static_cast<float>(y) + o[1]);
                sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b, sum.a + c.a};
            }
            set(x, y, scale({sum.r, sum.g, sum.b, sum.a * 0.25f}, 0.25f));
        }
}

void Pixmap::over(const std::function<float(float, float)>& cover, Color c) {
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            float k = std::clamp(cover(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f),
                                 0.0f, 1.0f) *
                      c.a;
            if (k <= 0) continue;
            Color d = at(x, y);
            set(x, y,
                {d.r + (c.r - d.r) * k, d.g + (c.g - d.g) * k, d.b + (c.b - d.b) * k,
                 d.a + (1 - d.a) * k});
        }
}

bool Pixmap::writePng(const std::string& path) const {
    std::vector<unsigned char> out(px_.size() * 4);
    auto byte = [](float v) {
        // Clamping comes before rounding because shading can push a channel past 1; 0.5 becomes
        // 127.5 and rounds to 128.
        return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
    };
    for (size_t i = 0; i < px_.size(); ++i) {
        out[i * 4 + 0] = byte(px_[i].r);
        out[i * 4 + 1] = byte(px_[i].g);
        out[i * 4 + 2] = byte(px_[i].b);
        out[i * 4 + 3] = byte(px_[i].a);
    }
    return stbi_write_png(path.c_str(), w_, h_, 4, out.data(), w_ * 4) != 0;
}

float hash01(int x, int y, uint32_t seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

float noise(float u, float v, float size, int cells, uint32_t seed) {
    float cell = size / static_cast<float>(cells);
    float x = u / cell, y = v / cell;
    // With size 256 and 4 cells, u = 250 gives x = 3.91: the left point is 3 and the right one, 4,
    // wraps to 0, the point the next copy starts with.
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    // A C++ remainder keeps the sign, so `cells` is added before the second one: -1 with 4 cells
    // gives 3.
    auto wrap = [cells](int i) { return ((i % cells) + cells) % cells; };
    float a = hash01(wrap(x0), wrap(y0), seed), b = hash01(wrap(x0 + 1), wrap(y0), seed);
    float c = hash01(wrap(x0), wrap(y0 + 1), seed), d = hash01(wrap(x0 + 1), wrap(y0 + 1), seed);
    float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

// Doubling the cells per octave keeps their number whole across the picture, so the sum still
// wraps. Dividing by the total weight, 0.875 for three octaves, brings it back to 0..1; `octaves`
// must be at least 1.
float fbm(float u, float v, float size, int cells, int octaves, uint32_t seed) {
    float sum = 0, amp = 0.5f, total = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += noise(u, v, size, cells << o, seed + static_cast<uint32_t>(o) * 17u) * amp;
        total += amp;
        amp *= 0.5f;
    }
    return sum / total;
}

}  // namespace texgen
