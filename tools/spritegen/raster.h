#pragma once
// A small anti-aliased rasterizer: shapes are signed distance functions in pixels, painted
// in order over an RGBA image; text comes from a TrueType font.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace spritegen {

struct V2 {
    float x = 0, y = 0;
};
inline V2 operator+(V2 a, V2 b) {
    return {a.x + b.x, a.y + b.y};
}
inline V2 operator-(V2 a, V2 b) {
    return {a.x - b.x, a.y - b.y};
}
inline V2 operator*(V2 a, float s) {
    return {a.x * s, a.y * s};
}

struct Rgba {
    float r = 0, g = 0, b = 0, a = 1;
};
Rgba hex(uint32_t rgb, float alpha = 1);
Rgba mix(Rgba a, Rgba b, float t);

// Negative inside, in pixels.
using Sdf = std::function<float(V2)>;
Sdf roundRect(V2 center, V2 halfSize, float radius);
Sdf circle(V2 center, float radius);
Sdf ring(V2 center, float radius, float halfWidth);
Sdf capsule(V2 a, V2 b, float radius);
Sdf polygon(std::vector<V2> points);  // any simple polygon
Sdf unite(Sdf a, Sdf b);
Sdf subtract(Sdf a, Sdf b);
Sdf intersect(Sdf a, Sdf b);
Sdf grow(Sdf a, float by);

// The system font file for a fontconfig pattern ("DejaVu Sans:bold"), or `fallback`.
std::string systemFontFile(const char* pattern, const char* fallback);

class Font {
  public:
    explicit Font(const std::string& path);
    bool ok() const { return !data_.empty(); }
    const std::vector<unsigned char>& data() const { return data_; }

  private:
    std::vector<unsigned char> data_;
};

class Image {
  public:
    Image(int w, int h);
    int width() const { return w_; }
    int height() const { return h_; }

    void paint(const Sdf& shape, Rgba color);
    // A vertical gradient from `top` to `bottom` inside the shape.
    void paintGradient(const Sdf& shape, Rgba top, Rgba bottom, float y0, float y1);
    // Text centred on `center`, `size` pixels tall.
    void text(const Font& font, const std::string& s, V2 center, float size, Rgba color);
    // A soft shadow of the shape: blurred by `blur` pixels, shifted by `offset`.
    void shadow(const Sdf& shape, V2 offset, float blur, Rgba color);

    bool writePng(const std::string& path) const;

  private:
    void blend(int x, int y, Rgba c, float coverage);
    int w_, h_;
    std::vector<float> px_;  // premultiplied RGBA
};

}  // namespace spritegen
