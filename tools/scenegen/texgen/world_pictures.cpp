// Ground, roads, paintings, screens and the other world pictures drawn pixel by pixel.
#include <algorithm>
#include <cmath>

#include "tools/scenegen/texgen/surfaces.h"

namespace texgen {

namespace {

constexpr float kPi = 3.14159265f;

// Coverage of a disc: 1 up to r - 1 from the centre, 0 from r + 1, with a smooth two-pixel edge
// between, so the result can serve directly as a mix weight.
float circle(float u, float v, float cx, float cy, float r) {
    float d = std::sqrt((u - cx) * (u - cx) + (v - cy) * (v - cy));
    return 1 - smoothstep(r - 1, r + 1, d);
}

// A gilt frame around a picture of w x h, `band` pixels wide.
Color framed(float u, float v, float w, float h, float band, Color inner) {
    float edge = std::min({u, w - u, v, h - v});
    if (edge >= band) return inner;
    // Runs from 0 at the picture's rim to 1 at the inner edge. The half sine below makes the gold
    // brightest mid-band and dark on both sides, which reads as a rounded moulding.
    float bevel = edge / band;
    Color gold = mix(rgb(0x6b4a12), rgb(0xe0b64a), 0.35f + 0.65f * std::sin(bevel * kPi));
    // The last 1.5 pixels of the band fade to the picture at 60% brightness, a thin shadow under
    // the frame. With a band of 14 that is 12.5 to 14.
    return mix(gold, scale(inner, 0.6f), smoothstep(band - 1.5f, band, edge));
}

Color seaSunset(float u, float v) {
    float h = 320;
    // The horizon is at 0.6 * 320 = 192. The weight is 1 at the top (purple) and 0 at the horizon
    // (orange); the clamp holds it at 0 below that.
    Color sky = mix(rgb(0xffb347), rgb(0x6a2c70), std::clamp(1 - v / (h * 0.6f), 0.0f, 1.0f));
    Color c = sky;
    c = mix(c, rgb(0xfff1a8), circle(u, v, 128, 178, 38));
    // The sea replaces the colour outright, so it must come after the sun: the disc reaches down
    // to about 216 and is cut off at 192. The orange glints weaken from 0.35 at the horizon to
    // nothing at the bottom.
    if (v > h * 0.6f) {
        float wave = std::sin(u * 0.12f + v * 0.6f) * 0.5f + 0.5f;
        c = mix(rgb(0x1f3d6b), rgb(0xf08a4b), wave * 0.35f * (1 - (v - h * 0.6f) / (h * 0.4f)));
    }
    return framed(u, v, 256, h, 14, c);
}

Color mountains(float u, float v) {
    Color c = mix(rgb(0xcfe8ff), rgb(0x86b7e8), v / 320);
    // Height of a ridge line at u; smaller values are higher up. The absolute sine gives humps
    // that meet in sharp notches, and the faster 3.1x sine roughens them by up to 0.3 of amp.
    auto ridge = [&](float base, float amp, float freq, float phase) {
        return base - amp * std::fabs(std::sin(u * freq + phase)) -
               amp * 0.3f * std::sin(u * freq * 3.1f + phase);
    };
    // Ordered from far to near. Each layer that covers the pixel overwrites the one before, so the
    // order decides which range stands in front.
    const struct {
        float base, amp, freq, phase;
        uint32_t color;
    } layers[] = {{190, 70, 0.018f, 0.5f, 0x7c8fb0},
                  {230, 60, 0.025f, 2.0f, 0x52688e},
                  {270, 45, 0.04f, 1.0f, 0x2f4468}};
    for (const auto& l : layers) {
        float top = ridge(l.base, l.amp, l.freq, l.phase);
        if (v > top) {
            Color m = rgb(l.color);
            // Snow fades from white at the ridge to bare rock 12 pixels below. The base < 200 test
            // picks out the farthest range (190) alone.
            if (v < top + 12 && l.base < 200) m = mix(rgb(0xffffff), m, (v - top) / 12);
            c = m;
        }
    }
    return framed(u, v, 256, 320, 14, c);
}

Color circlesAbstract(float u, float v) {
    Color c = rgb(0xf3ead7);
    const struct {
        float x, y, r;
        uint32_t color;
    } shapes[] = {{90, 110, 60, 0xd94f3d},
                  {170, 170, 45, 0x2f6db5},
                  {110, 230, 35, 0xf2b632},
                  {185, 80, 25, 0x2a9d5c},
                  {60, 260, 18, 0x1f1f1f}};
    // Later shapes lie on top, but at 90% strength a little of what is beneath still shows through
    // where two overlap.
    for (const auto& s : shapes)
        c = mix(c, rgb(s.color), circle(u, v, s.x, s.y, s.r) * 0.9f);
    // The stroke follows v = 40 + 0.9u. The distance is measured vertically: solid within 1 pixel,
    // gone at 2.5.
    float line = 1 - smoothstep(1, 2.5f, std::fabs(v - (40 + u * 0.9f)));
    c = mix(c, rgb(0x1f1f1f), line);
    return framed(u, v, 256, 320, 14, c);
}

Color nightCity(float u, float v) {
    Color c = mix(rgb(0x0d1330), rgb(0x3a2a5e), v / 320);
    c = mix(c, rgb(0xf6f2d0), circle(u, v, 200, 70, 18));
    for (int b = 0; b < 8; ++b) {
        // Buildings are 26 wide on a pitch of 29, leaving 3 pixels of sky between them. The eight
        // run from 14 to 243, about the width inside the frame.
        float x0 = 14 + b * 29.0f, w = 26;
        float top = 140 + hash01(b, 1, 5) * 120;
        if (u >= x0 && u < x0 + w && v > top) {
            c = rgb(0x151726);
            float wx = std::fmod(u - x0, 6.5f), wy = std::fmod(v - top, 9);
            // Window cells are 6.5 x 9, so a 26-pixel building has four columns. The hash takes
            // the cell's indices, not the pixel's position, so a pane is lit or dark as a whole.
            // Building 2, column 3 gives 23; the factor 10 keeps buildings apart.
            int wi = static_cast<int>((u - x0) / 6.5f), wj = static_cast<int>((v - top) / 9);
            if (wx > 2 && wx < 5 && wy > 3 && wy < 7 && hash01(b * 10 + wi, wj, 6) > 0.45f)
                c = rgb(0xffd66b);
        }
    }
    return framed(u, v, 256, 320, 14, c);
}

Color flowers(float u, float v) {
    Color c = mix(rgb(0xe8efe4), rgb(0xc9d8c5), v / 320);
    // Vase.
    float vx = (u - 128) / 40, vy = (v - 250) / 50;
    // An ellipse with radii 40 and 50 around (128, 250), cut flat at 215 to form the mouth.
    if (vx * vx + vy * vy < 1 && v > 215) c = mix(rgb(0x2d6a8a), rgb(0x1d4a63), vy * 0.5f + 0.5f);
    // Stems.
    for (int i = 0; i < 5; ++i) {
        float tx = 70 + i * 29.0f, ty = 90 + hash01(i, 2, 9) * 50;
        // 0 at the flower head and 1 at v = 225, where all stems meet at u = 128. That point is
        // below the vase's rim at 215, so the stems overlap the vase and leave no gap.
        float t = std::clamp((v - ty) / (225 - ty), 0.0f, 1.0f);
        float sx = tx + (128 - tx) * t;
        if (v > ty && v < 225 && std::fabs(u - sx) < 1.6f) c = rgb(0x3d7a35);
        const uint32_t petals[] = {0xe84a5f, 0xffb400, 0xb565d9, 0xff7b39, 0xf7f7f7};
        // Petals go over the stem's upper end and the yellow centre over the petals. Heads are 29
        // apart but 34 across, so a later flower may cover part of its neighbour.
        c = mix(c, rgb(petals[i]), circle(u, v, tx, ty, 17));
        c = mix(c, rgb(0xffe066), circle(u, v, tx, ty, 6));
    }
    return framed(u, v, 256, 320, 14, c);
}

Color colourFields(float u, float v) {
    Color c = rgb(0x7a1f2b);
    // Centred on zero by the 0.5, then used as a brightness factor for ground and fields alike, so
    // the mottling runs across their borders.
    float n = (fbm(u, v, 256, 8, 3, 12) - 0.5f) * 0.15f;
    if (v > 40 && v < 150 && u > 30 && u < 226) c = rgb(0xe2702f);
    if (v > 170 && v < 290 && u > 30 && u < 226) c = rgb(0x3b1e54);
    return framed(u, v, 256, 320, 14, scale(c, 1 + n));
}

Color pixelInvader(float u, float v) {
    static const char* kSprite[] = {"..X.....X..", "...X...X...", "..XXXXXXX..", ".XX.XXX.XX.",
                                    "XXXXXXXXXXX", "X.XXXXXXX.X", "X.X.....X.X", "...XX.XX..."};
    Color c = rgb(0x101820);
    // Eleven cells of 18 make 198 pixels, so x0 is 29 and the sprite ends at 227, centred on 128.
    float cell = 18, x0 = 128 - 5.5f * cell, y0 = 100;
    // Floor before the cast matters: a cast alone truncates towards zero, so -0.5 would become
    // column 0 and widen the sprite. With floor it is -1, and the range test rejects it before
    // kSprite is indexed.
    int cx = static_cast<int>(std::floor((u - x0) / cell)),
        cy = static_cast<int>(std::floor((v - y0) / cell));
    if (cx >= 0 && cx < 11 && cy >= 0 && cy < 8 && kSprite[cy][cx] == 'X') c = rgb(0x5cff7a);
    if (std::fmod(v, 4) < 1) c = scale(c, 0.8f);  // scan lines
    return framed(u, v, 256, 320, 14, c);
}

Color pcScreen(float u, float v) {
    // A platform game: sky, hills, blocks, a hero.
    Color c = mix(rgb(0x62c4ff), rgb(0xbfeaff), v / 144);
    // Painted back to front: wavy hills around v = 100, then flat earth from 124 over their lower
    // part, then the blocks and the hero, whose feet end at 124.
    if (v > 100 + 10 * std::sin(u * 0.05f)) c = rgb(0x4caf50);
    if (v > 124) c = rgb(0x8d5a2b);
    for (int i = 0; i < 4; ++i) {
        float bx = 40 + i * 24.0f, by = 60;
        if (u > bx && u < bx + 18 && v > by && v < by + 18)
            c = i == 1 ? rgb(0xffc107) : rgb(0xc0602a);
    }
    if (u > 180 && u < 194 && v > 96 && v < 124) c = rgb(0xe53935);
    return c;
}

Color consoleScreen(float u, float v) {
    // A racing game: road to the horizon.
    Color c = mix(rgb(0xff8a65), rgb(0x7e57c2), 1 - v / 72);
    if (v > 72) {
        c = rgb(0x2e7d32);
        // Half the road's width grows by 1.6 per row below the horizon: 0 at v = 72, 96 at v =
        // 132. The centre dashes take 5% of it, so they widen towards the viewer too.
        float half = (v - 72) * 1.6f;
        if (std::fabs(u - 128) < half) {
            c = rgb(0x424242);
            if (std::fabs(u - 128) < half * 0.05f && std::fmod(v, 16) < 8) c = rgb(0xfafafa);
        }
    }
    if (std::fabs(u - 128) < 14 && v > 112 && v < 132) c = rgb(0xd50000);
    return c;
}

Color myScreen(float u, float v) {
    // A desktop with a spreadsheet of the café's takings.
    Color c = mix(rgb(0x1565c0), rgb(0x26c6da), u / 256);
    if (u > 30 && u < 226 && v > 20 && v < 124) {
        c = rgb(0xfafafa);
        if (v < 32) c = rgb(0x37474f);
        float gx = std::fmod(u - 30, 28), gy = std::fmod(v - 32, 10);
        // Above v = 32 the remainder gy is negative and would pass gy < 1, so the v > 32 test is
        // what keeps grid lines off the title bar.
        if (v > 32 && (gx < 1 || gy < 1)) c = rgb(0xcfd8dc);
        if (v > 80 && u > 60 && u < 200) {
            float bar = std::fmod(u - 60, 20);
            // Hashing the slot number gives all pixels of a bar the same height. Slots are 20 wide
            // and seven fit between 60 and 200; the bar fills 4 to 16 of its slot.
            float height = 10 + hash01(static_cast<int>((u - 60) / 20), 3, 4) * 30;
            if (bar > 4 && bar < 16 && v > 122 - height) c = rgb(0x43a047);
        }
    }
    return c;
}

Color cctvScreen(float u, float v) {
    float n = fbm(u, v, 256, 16, 3, 21);
    // Floor is darker than wall, and a 60-pixel-wide shape in the middle is darker by a further
    // 0.2. The clamp below keeps the added noise within the colour range.
    float room = (v > 90 ? 0.35f : 0.55f) + (std::fabs(u - 128) < 30 && v > 50 ? -0.2f : 0);
    float g = std::clamp(room + (n - 0.5f) * 0.3f, 0.0f, 1.0f);
    if (std::fmod(v, 3) < 1) g *= 0.85f;
    return {g * 0.8f, g, g * 0.8f, 1};
}

Color grass(float u, float v) {
    float n = fbm(u, v, 256, 8, 4, 301);
    Color c = mix(rgb(0x4f8a3a), rgb(0x78b04e), n);
    // Broad patches come from the noise above; casting to whole coordinates adds one separate
    // brightness value per pixel as fine grain.
    return scale(c, 0.95f + 0.1f * hash01(static_cast<int>(u), static_cast<int>(v), 302));
}

Color road(float u, float v) {
    float n = fbm(u, v, 256, 16, 3, 311);
    Color c = mix(rgb(0x34363a), rgb(0x4a4c50), n);
    // A dashed centre line along the road (the picture's vertical) and the edge lines.
    if (std::fabs(u - 128) < 3 && std::fmod(v, 128) < 72) c = rgb(0xf2c94c);
    // The outermost 6 pixels keep the asphalt colour through the weight 0, so the white lines run
    // from 6 to 10 and from 246 to 250.
    if (u < 10 || u > 246) c = mix(c, rgb(0xf5f5f5), (u < 6 || u > 250) ? 0.0f : 0.9f);
    return c;
}

Color sidewalk(float u, float v) {
    float tx = std::fmod(u, 64), ty = std::fmod(v, 64);
    // Distance to the nearest slab joint. Slabs are 64 square, four to a side, so a joint at the
    // picture's border is completed by the neighbouring copy.
    float edge = std::min({tx, 64 - tx, ty, 64 - ty});
    Color c = scale(rgb(0xbdb8ae), 0.9f + 0.2f * fbm(u, v, 256, 16, 3, 321));
    return mix(rgb(0x85817a), c, smoothstep(0.5f, 2.0f, edge));
}

Color roof(float u, float v) {
    float row = std::fmod(v, 32);
    // Each 32-pixel course brightens from 0.85 to nearly 1.15 going down, then drops back at once.
    // That jump looks like one row of tiles overlapping the next.
    Color c = scale(rgb(0x6b3d2e), 0.85f + 0.3f * (row / 32));
    return scale(c, 0.95f + 0.1f * fbm(u, v, 256, 16, 2, 331));
}

Color doorWood(float u, float v) {
    // 128 x 256: two raised panels.
    float streak = std::sin(u * 0.6f + fbm(u, v, 256, 4, 3, 341) * 8) * 0.5f + 0.5f;
    Color c = scale(rgb(0x7a4a26), 0.9f + 0.15f * streak);
    // Distance inwards from the panel's nearest side, negative outside it. The larger of the two
    // values below is therefore positive exactly when the pixel is in either panel.
    auto panel = [&](float y0, float y1) {
        float e = std::min({u - 18, 110 - u, v - y0, y1 - v});
        return e;
    };
    float e = std::max(panel(20, 120), panel(136, 236));
    // The first 4 pixels inside a panel are darkened as its bevel and the rest is lightened, so
    // the panel seems to stand out.
    if (e > 0) c = scale(c, e < 4 ? 0.75f : 1.08f);
    float knob = circle(u, v, 100, 132, 5);
    return mix(c, rgb(0xd4af37), knob);
}

Color window(float u, float v) {
    float edge = std::min({u, 128 - u, v, 128 - v});
    Color glass = mix(rgb(0x9fd3f2), rgb(0x5a8fb8), v / 128);
    // A diagonal streak along u + v = 90, full within 2 of it and gone at 6. Frame and glazing
    // bars are returned afterwards without it, so it stays on the glass.
    float shine = 1 - smoothstep(2, 6, std::fabs((u + v) - 90));
    glass = mix(glass, rgb(0xffffff), shine * 0.5f);
    bool bar = std::fabs(u - 64) < 3 || std::fabs(v - 64) < 3;
    if (edge < 7 || bar) return rgb(0xf0ece4);
    return glass;
}

Color keyboardTop(float u, float v) {
    // 256 x 96: rows of keys.
    Color c = rgb(0x1e1f24);
    // Keys of 14 x 15 on a pitch of 16.5 x 17.5 leave gaps of 2.5. Remainders are negative left of
    // or above 6, hence the explicit bounds in the test below.
    float kx = std::fmod(u - 6, 16.5f), ky = std::fmod(v - 6, 17.5f);
    if (u > 6 && u < 250 && v > 6 && v < 90 && kx < 14 && ky < 15) {
        c = rgb(0x3a3d46);
        if (kx < 2 || ky < 2) c = rgb(0x50545f);
        // A lit row of keys, as gamers like.
        if (v < 24) c = mix(c, rgb(0x2fd6ff), 0.45f);
    }
    return c;
}

}  // namespace

// Nothing is drawn here: each entry pairs a path and size with the function to call per pixel.
// Those functions have their dimensions written in as numbers (320, 256, 144), so a size changed
// here must be changed there too.
std::vector<Picture> worldPictures() {
    auto p = [](std::string name, int w, int h, std::function<Color(float, float)> f) {
        return Picture{"textures/world/" + name + ".png", w, h, std::move(f)};
    };
    return {
        p("painting1", 256, 320, seaSunset),
        p("painting2", 256, 320, mountains),
        p("painting3", 256, 320, circlesAbstract),
        p("painting4", 256, 320, nightCity),
        p("painting5", 256, 320, flowers),
        p("painting6", 256, 320, colourFields),
        p("painting7", 256, 320, pixelInvader),
        p("screen_pc", 256, 144, pcScreen),
        p("screen_console", 256, 144, consoleScreen),
        p("screen_my", 256, 144, myScreen),
        p("screen_cctv", 256, 144, cctvScreen),
        p("grass", 256, 256, grass),
        p("road", 256, 256, road),
        p("sidewalk", 256, 256, sidewalk),
        p("roof", 256, 256, roof),
        p("door_wood", 128, 256, doorWood),
        p("window", 128, 128, window),
        p("keyboard", 256, 96, keyboardTop),
    };
}

}  // namespace texgen
