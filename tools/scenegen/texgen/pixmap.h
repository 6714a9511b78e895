#pragma once
// Pictures drawn one pixel at a time: tileable surface patterns, paintings, screens. Every
// pattern is a function of the pixel's position (and a seed), so a run always draws the same
// file. Noise is hashed from integer lattice points and wraps at the picture's size, so a
// surface texture repeats without a seam.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace texgen {

struct Color {
    float r = 0, g = 0, b = 0, a = 1;
};
Color rgb(uint32_t hex, float alpha = 1);
Color mix(Color a, Color b, float t);
Color scale(Color c, float k);  // brightness, alpha kept
float smoothstep(float e0, float e1, float x);
float fract(float x);

class Pixmap {
  public:
    Pixmap(int w, int h);
    int width() const { return w_; }
    int height() const { return h_; }
    Color at(int x, int y) const;
    void set(int x, int y, Color c);
    // Fills every pixel from `f(u, v)`, u and v in pixels (pixel centres), 2x2 supersampled
    // so edges are smooth.
    void fill(const std::function<Color(float, float)>& f);
    // Blends `c` over the pixels where `cover(u, v)` is above 0 (by that coverage, 0..1).
    void over(const std::function<float(float, float)>& cover, Color c);
    bool writePng(const std::string& path) const;

  private:
    int w_, h_;
    std::vector<Color> px_;
};

// Value noise in 0..1 with `cells` lattice cells across a picture of `size` pixels, wrapping.
float noise(float u, float v, float size, int cells, uint32_t seed);
// A few octaves of noise, 0..1.
float fbm(float u, float v, float size, int cells, int octaves, uint32_t seed);
// A hash of integers, 0..1.
float hash01(int x, int y, uint32_t seed);

}  // namespace texgen
