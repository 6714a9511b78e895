/*
 * Builds the list of menu pictures: an entry pairs a name and pixel size with a function that
 * draws when called, so building the list paints nothing. Shapes are signed distance functions,
 * negative inside and positive outside, with y growing downwards; small builders join or cut them,
 * and the drawing functions lay the results on the image. Paint order is the layering: a later
 * shape covers an earlier one, so a shadow goes before its shape and highlights come last. Many
 * entries use absolute pixel coordinates, so their listed size and those numbers must change
 * together.
 */
#include "tools/spritegen/sprites.h"

#include <cmath>

namespace spritegen {

namespace {

constexpr float kPi = 3.14159265f;

const Rgba kWhite = hex(0xFFFFFF);
const Rgba kCream = hex(0xFFF3E0);
const Rgba kWood = hex(0x6D4C41);
const Rgba kWoodDark = hex(0x4E342E);
const Rgba kShadow = hex(0x000000, 0.35f);

// A signboard hanging from two chains, with one word on it.
void sign(Image& im, const Fonts& f, Rgba top, Rgba bottom, const std::string& word) {
    float w = static_cast<float>(im.width()), h = static_cast<float>(im.height());
    // Links 11 pixels apart with radius 5.5 just touch. They are fixed in pixels while the board
    // scales with h: at height 180 the last link is centred at 43 and ends near 49, just above the
    // board's top edge at 50.4.
    for (float x : {w * 0.28f, w * 0.72f}) {
        for (int i = 0; i < 4; ++i)
            im.paint(ring({x, 10.0f + i * 11.0f}, 5.5f, 1.6f), hex(0xB0BEC5));
    }
    Sdf board = roundRect({w / 2, h * 0.62f}, {w / 2 - 10, h * 0.34f}, 18);
    im.shadow(board, {0, 6}, 8, kShadow);
    im.paint(board, kWood);
    // The coloured face is inset 12 pixels on all four sides, so the wood stays visible as a
    // frame.
    Sdf inner = roundRect({w / 2, h * 0.62f}, {w / 2 - 22, h * 0.34f - 12}, 10);
    im.paintGradient(inner, top, bottom, h * 0.3f, h * 0.95f);
    // Bolts line up with the chains, 7 pixels below the board's top edge, which is its centre h *
    // 0.62 less its half height h * 0.34.
    for (float x : {w * 0.28f, w * 0.72f})
        im.paint(circle({x, h * 0.62f - h * 0.34f + 7}, 5), hex(0xCFD8DC));
    // The translucent copy, 2 right and 3 down, must come before the cream word, or it would
    // darken the letters.
    im.text(f.bold, word, {w / 2 + 2, h * 0.62f + 3}, h * 0.34f, hex(0x000000, 0.3f));
    im.text(f.bold, word, {w / 2, h * 0.62f}, h * 0.34f, kCream);
}

// Measures from the width alone, so the image must be square. The disc stays 8 pixels off the
// border, leaving room for the shadow moved down by 3, and the gradient covers exactly the disc's
// height: 8 to 120 in a 128 pixel image.
void roundBadge(Image& im, Rgba color) {
    float s = static_cast<float>(im.width());
    im.shadow(circle({s / 2, s / 2}, s / 2 - 8), {0, 3}, 5, kShadow);
    im.paintGradient(circle({s / 2, s / 2}, s / 2 - 8), mix(color, kWhite, 0.25f), color, 8, s - 8);
    im.paint(ring({s / 2, s / 2}, s / 2 - 10, 2), hex(0xFFFFFF, 0.5f));
}

// Faces right, scaled to a square of side s. The box ends at c - 0.10s and the cone starts at c -
// 0.12s, so they overlap and the union shows no seam.
Sdf speaker(float s) {
    float c = s / 2;
    Sdf box = roundRect({c - s * 0.17f, c}, {s * 0.07f, s * 0.09f}, 2);
    Sdf cone = polygon({{c - s * 0.12f, c - s * 0.09f},
                        {c + s * 0.02f, c - s * 0.2f},
                        {c + s * 0.02f, c + s * 0.2f},
                        {c - s * 0.12f, c + s * 0.09f}});
    return unite(box, cone);
}

// Keeps the part of a ring within halfAngle radians of the rightward direction, on both sides of
// it, so the arc opens around the x axis.
Sdf arc(V2 c, float r, float w, float halfAngle) {
    Sdf band = ring(c, r, w);
    return intersect(band, [=](V2 p) {
        float a = std::atan2(p.y - c.y, p.x - c.x);
        // Multiplying the angle by r turns it into a length along the arc, so the cut is in pixels
        // like the other distances. With halfAngle 0.8 and r 18, a point at 1.0 radian gives 3.6,
        // outside; one at 0.5 gives -5.4, inside.
        return (std::abs(a) - halfAngle) * r;
    });
}

// Two heads with a stem on the right of each, joined by a slanted beam. The beam's ends follow
// from the stems: -0.06 - 0.025 = -0.085 on the left and 0.2 + 0.025 = 0.225 on the right, so
// moving a stem means moving the beam.
Sdf note(float s) {
    float c = s / 2;
    Sdf head1 = circle({c - s * 0.13f, c + s * 0.15f}, s * 0.08f);
    Sdf head2 = circle({c + s * 0.13f, c + s * 0.1f}, s * 0.08f);
    Sdf stem1 = capsule({c - s * 0.06f, c + s * 0.15f}, {c - s * 0.06f, c - s * 0.2f}, s * 0.025f);
    Sdf stem2 = capsule({c + s * 0.2f, c + s * 0.1f}, {c + s * 0.2f, c - s * 0.25f}, s * 0.025f);
    Sdf beam = polygon({{c - s * 0.085f, c - s * 0.18f},
                        {c + s * 0.225f, c - s * 0.27f},
                        {c + s * 0.225f, c - s * 0.17f},
                        {c - s * 0.085f, c - s * 0.08f}});
    return unite(unite(unite(head1, head2), unite(stem1, stem2)), beam);
}

// Both strokes share the low corner point, which joins them. For centre (40, 42) and s 34 the path
// runs from (28.1, 42) down to (36.6, 50.5) and up to (52.9, 31.8).
Sdf check(V2 c, float s, float width) {
    return unite(
        capsule({c.x - s * 0.35f, c.y}, {c.x - s * 0.1f, c.y + s * 0.25f}, width),
        capsule({c.x - s * 0.1f, c.y + s * 0.25f}, {c.x + s * 0.38f, c.y - s * 0.3f}, width));
}

// Walks ten points around the centre in 36 degree steps, even ones on the outer radius and odd
// ones on the inner. Starting at -kPi / 2 puts the first tip straight up, because y grows
// downwards.
Sdf star(V2 c, float outer, float inner) {
    std::vector<V2> pts;
    for (int i = 0; i < 10; ++i) {
        float a = -kPi / 2 + i * kPi / 5;
        float r = i % 2 ? inner : outer;
        pts.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return polygon(pts);
}

// Teeth stand 45 degrees apart and start at 0.6r, inside the 0.72r body, so they fuse with it. The
// hole is cut from the finished union.
Sdf gear(V2 c, float r) {
    Sdf body = circle(c, r * 0.72f);
    for (int i = 0; i < 8; ++i) {
        float a = i * kPi / 4;
        V2 d{std::cos(a), std::sin(a)};
        body = unite(body, capsule(c + d * (r * 0.6f), c + d * (r * 0.9f), r * 0.14f));
    }
    return subtract(body, circle(c, r * 0.3f));
}

void quality(Image& im, const Fonts& f, const std::string& label, bool selected) {
    float w = static_cast<float>(im.width()), h = static_cast<float>(im.height());
    Sdf box = roundRect({w / 2, h / 2}, {w / 2 - 6, h / 2 - 8}, 18);
    im.shadow(box, {0, 3}, 5, kShadow);
    if (selected) {
        im.paintGradient(box, hex(0x3DD6C8), hex(0x14918A), 8, h - 8);
        // A negative grow shrinks the box, so subtracting that from the box leaves a border 4
        // pixels wide lying inside its edge.
        im.paint(subtract(box, grow(box, -4)), hex(0xFFFFFF, 0.85f));
        // The label moves 14 left to make room for the tick: at width 240 it centres on 106, while
        // the white disc covers 194 to 222.
        im.text(f.bold, label, {w / 2 - 14, h / 2}, h * 0.36f, kWhite);
        im.paint(circle({w - 32, h / 2}, 14), kWhite);
        im.paint(check({w - 32, h / 2}, 20, 2.6f), hex(0x14918A));
    } else {
        im.paint(box, hex(0xF5F5F5));
        im.paint(subtract(box, grow(box, -3)), hex(0xBDBDBD));
        im.text(f.bold, label, {w / 2, h / 2}, h * 0.36f, hex(0x616161));
    }
}

// Paints back to front: sky, stars or sun, town, street, then the café and lamp by day. Positions
// hang on h * 0.72, the line where the street begins, so the parts stay aligned if that fraction
// is changed everywhere together.
void background(Image& im, bool night) {
    float w = static_cast<float>(im.width()), h = static_cast<float>(im.height());
    // A distance that is negative everywhere counts the whole image as inside, so the gradient
    // fills it.
    auto all = [](V2) { return -1.0f; };
    if (night)
        im.paintGradient(all, hex(0x0D1B2A), hex(0x33415C), 0, h);
    else
        im.paintGradient(all, hex(0xFF9A62), hex(0x6A4C93), 0, h * 0.75f);
    // Stars or a sun low in the sky.
    uint32_t seed = night ? 7u : 3u;
    auto rnd = [&seed] {
        // Unsigned arithmetic wraps at 32 bits, which the generator relies on. Dropping the low 8
        // bits leaves 24, which a float holds exactly, so the result is at least 0 and stays below
        // 1.
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) / 16777216.0f;
    };
    if (night) {
        for (int i = 0; i < 90; ++i)
            im.paint(circle({rnd() * w, rnd() * h * 0.55f}, 0.8f + rnd() * 1.4f),
                     hex(0xFFFFFF, 0.4f + rnd() * 0.5f));
    } else {
        im.paint(circle({w * 0.8f, h * 0.3f}, 70), hex(0xFFE29A, 0.9f));
        im.paint(circle({w * 0.8f, h * 0.3f}, 100), hex(0xFFE29A, 0.18f));
    }
    // Town silhouette.
    Rgba far = night ? hex(0x1B263B) : hex(0x8E6C9E, 0.9f);
    for (int i = 0; i < 18; ++i) {
        // Buildings are 50 to 110 wide and start 75 apart, shifted by up to 20, so some overlap
        // and some leave gaps. Centring at bh / 2 above the street line puts each base on it.
        float bw = 50 + rnd() * 60, bh = 120 + rnd() * 200, x = i * 75.0f + rnd() * 20;
        im.paint(roundRect({x, h * 0.72f - bh / 2}, {bw / 2, bh / 2}, 4), far);
        // Windows alternate between two columns, each 22 lower than the last. In a building 120
        // high the sixth is centred 14 below the street line; the street painted afterwards hides
        // it.
        for (int k = 0; k < 6; ++k)
            if (rnd() < 0.5f)
                im.paint(roundRect({x - bw / 4 + (k % 2) * bw / 2, h * 0.72f - bh + 24 + k * 22},
                                   {5, 6}, 1),
                         hex(0xFFD166, night ? 0.8f : 0.35f));
    }
    // Street.
    im.paint([&](V2 p) { return h * 0.72f - p.y; }, night ? hex(0x22252B) : hex(0x4A3F55));
    // The absolute value makes a band of 3 pixels either side of the line, 6 in total.
    im.paint([&](V2 p) { return std::abs(p.y - h * 0.86f) - 3; }, hex(0xFFFFFF, 0.12f));
    if (night) return;
    // The café front, left of centre.
    float cx = w * 0.3f, base = h * 0.72f;
    im.shadow(roundRect({cx, base - 150}, {230, 150}, 6), {0, 10}, 20, kShadow);
    im.paintGradient(roundRect({cx, base - 150}, {230, 150}, 6), hex(0xA0522D), hex(0x7B3F21),
                     base - 300, base);
    Sdf facade = roundRect({cx, base - 150}, {230, 150}, 6);
    for (int row = 0; row < 12; ++row)
        im.paint(
            intersect(facade,
                      [&, row](V2 p) { return std::abs(p.y - (base - 290 + row * 25.0f)) - 0.8f; }),
            hex(0x000000, 0.08f));
    // Awning stripes.
    for (int i = 0; i < 12; ++i) {
        float x0 = cx - 250 + i * 41.7f;
        im.paint(polygon({{x0, base - 250},
                          {x0 + 41.7f, base - 250},
                          {x0 + 46, base - 200},
                          {x0 + 4, base - 200}}),
                 i % 2 ? kCream : hex(0xF28C28));
    }
    // Big window with glowing screens, and the door.
    im.paint(roundRect({cx - 60, base - 110}, {120, 70}, 6), hex(0x2B2D42));
    // Each stand begins at base - 100, exactly where its screen ends.
    for (int i = 0; i < 3; ++i) {
        im.paint(roundRect({cx - 140 + i * 80.0f, base - 120}, {28, 20}, 3), hex(0x4CC9F0));
        im.paint(roundRect({cx - 140 + i * 80.0f, base - 92}, {4, 8}, 1), hex(0x8D99AE));
    }
    // Subtracting the window opening leaves a 4 pixel frame without covering the screens already
    // painted.
    im.paint(subtract(roundRect({cx - 60, base - 110}, {124, 74}, 8),
                      roundRect({cx - 60, base - 110}, {120, 70}, 6)),
             kWoodDark);
    im.paint(roundRect({cx + 150, base - 75}, {40, 75}, 5), kWoodDark);
    im.paint(roundRect({cx + 150, base - 90}, {28, 40}, 4), hex(0xFFD166, 0.6f));
    im.paint(circle({cx + 178, base - 70}, 4), hex(0xF7C948));
    // Lamp post.
    float lx = w * 0.62f;
    im.paint(capsule({lx, base}, {lx, base - 230}, 5), hex(0x263238));
    im.paint(circle({lx, base - 240}, 16), hex(0xFFE29A));
    im.paint(circle({lx, base - 240}, 45), hex(0xFFE29A, 0.15f));
}

}  // namespace

std::vector<Sprite> allSprites() {
    std::vector<Sprite> s;
    s.push_back({"cafe_open", 320, 180, [](Image& im, const Fonts& f) {
                     sign(im, f, hex(0x43C47A), hex(0x1E8449), "OPEN");
                 }});
    s.push_back({"cafe_closed", 320, 180, [](Image& im, const Fonts& f) {
                     sign(im, f, hex(0xE35D5D), hex(0x9E2A2A), "CLOSED");
                 }});
    s.push_back({"effects_on", 128, 128, [](Image& im, const Fonts&) {
                     roundBadge(im, hex(0x3D8BDB));
                     im.paint(speaker(128), kWhite);
                     // The arcs centre on x 66, about where the speaker's mouth lies (64 + 0.02 *
                     // 128 = 66.6), so the waves spread from it.
                     im.paint(arc({66, 64}, 18, 3.5f, 0.8f), kWhite);
                     im.paint(arc({66, 64}, 30, 3.5f, 0.8f), kWhite);
                 }});
    s.push_back({"effects_off", 128, 128, [](Image& im, const Fonts&) {
                     roundBadge(im, hex(0x8E8E8E));
                     im.paint(speaker(128), kWhite);
                     im.paint(capsule({78, 50}, {100, 78}, 4), kWhite);
                     im.paint(capsule({100, 50}, {78, 78}, 4), kWhite);
                 }});
    s.push_back({"music_on", 128, 128, [](Image& im, const Fonts&) {
                     roundBadge(im, hex(0x7E57C2));
                     im.paint(note(128), kWhite);
                 }});
    s.push_back({"music_off", 128, 128, [](Image& im, const Fonts&) {
                     roundBadge(im, hex(0x8E8E8E));
                     im.paint(note(128), kWhite);
                     // The wider stroke in the badge's own grey goes first and clears a gap around
                     // the white slash, which would otherwise merge with the white note.
                     im.paint(capsule({34, 34}, {94, 94}, 7), hex(0x8E8E8E));
                     im.paint(capsule({34, 34}, {94, 94}, 4), kWhite);
                 }});
    const char* labels[] = {"LOW", "MEDIUM", "HIGH"};
    for (int k = 0; k < 3; ++k) {
        // The draw functions run after this loop ends, so each captures its own copy of the label.
        std::string label = labels[k];
        s.push_back({"quality_" + std::to_string(k + 1), 240, 90,
                     [label](Image& im, const Fonts& f) { quality(im, f, label, false); }});
        s.push_back({"quality_" + std::to_string(k + 1) + "_selected", 240, 90,
                     [label](Image& im, const Fonts& f) { quality(im, f, label, true); }});
    }
    s.push_back({"lock", 120, 120, [](Image& im, const Fonts&) {
                     im.paint(roundRect({60, 60}, {60, 60}, 24), hex(0x1B1B2F, 0.72f));
                     // The ring goes before the lock body, whose top edge at 49 covers the ring's
                     // lower half and leaves a shackle.
                     im.paint(ring({60, 48}, 17, 5), hex(0xCFD8DC));
                     im.paint(roundRect({60, 70}, {26, 21}, 6), hex(0xF7C948));
                     im.paint(circle({60, 66}, 5), hex(0x6D4C41));
                     im.paint(capsule({60, 66}, {60, 78}, 2.5f), hex(0x6D4C41));
                 }});
    s.push_back({"completed", 80, 80, [](Image& im, const Fonts&) {
                     im.shadow(circle({40, 40}, 32), {0, 2}, 4, kShadow);
                     im.paint(circle({40, 40}, 32), kWhite);
                     im.paint(circle({40, 40}, 27), hex(0x2ECC71));
                     im.paint(check({40, 42}, 34, 4.5f), kWhite);
                 }});
    s.push_back({"star", 96, 96, [](Image& im, const Fonts&) {
                     // Lower tips reach only 42 * cos(36°), about 34, below the centre while the
                     // top tip rises 42, so the centre sits at 50 rather than 48.
                     im.paint(star({48, 50}, 42, 18), hex(0xF7C948));
                     im.paint(grow(star({48, 50}, 42, 18), -5), hex(0xFFE08A));
                 }});
    s.push_back({"coin", 64, 64, [](Image& im, const Fonts& f) {
                     // Both discs have their top at 3, but the dark one ends at 61 and the bright
                     // one at 57, which shows as a thick lower rim.
                     im.paint(circle({32, 32}, 29), hex(0xC99A06));
                     im.paint(circle({32, 30}, 27), hex(0xF7C948));
                     im.paint(ring({32, 30}, 21, 1.5f), hex(0xC99A06));
                     im.text(f.bold, "$", {32, 31}, 34, hex(0xA07A00));
                 }});
    s.push_back({"round_button", 240, 96, [](Image& im, const Fonts&) {
                     im.paint(roundRect({120, 48}, {118, 46}, 30), kWhite);
                 }});
    s.push_back({"panel", 400, 400, [](Image& im, const Fonts&) {
                     im.paint(roundRect({200, 200}, {198, 198}, 36), kWhite);
                 }});
    s.push_back({"wide_panel", 640, 100, [](Image& im, const Fonts&) {
                     im.paint(roundRect({320, 50}, {318, 48}, 26), kWhite);
                 }});
    s.push_back({"circle", 128, 128, [](Image& im, const Fonts&) {
                     im.paint(circle({64, 64}, 62), kWhite);
                 }});
    s.push_back({"play_button", 380, 150, [](Image& im, const Fonts&) {
                     Sdf pill = roundRect({190, 75}, {180, 62}, 62);
                     im.shadow(pill, {0, 8}, 10, kShadow);
                     // The same pill moved down 6 and painted first leaves a dark lower edge,
                     // giving the button depth. Corner radius 62 equals the half height, so the
                     // ends are semicircles.
                     im.paint(roundRect({190, 81}, {180, 62}, 62), hex(0xB85C00));
                     im.paintGradient(pill, hex(0xFFB74D), hex(0xF57C00), 13, 137);
                     im.paint(roundRect({190, 45}, {150, 18}, 18), hex(0xFFFFFF, 0.25f));
                 }});
    s.push_back({"level_tile", 160, 160, [](Image& im, const Fonts&) {
                     Sdf tile = roundRect({80, 78}, {72, 70}, 26);
                     im.shadow(tile, {0, 6}, 8, kShadow);
                     im.paint(roundRect({80, 84}, {72, 70}, 26), hex(0xC8C8C8));
                     im.paint(tile, kWhite);
                     im.paint(roundRect({80, 36}, {56, 14}, 14), hex(0xFFFFFF, 0.6f));
                 }});
    // White glyphs for the round menu buttons.
    s.push_back({"icon_gear", 96, 96, [](Image& im, const Fonts&) {
                     im.paint(gear({48, 48}, 38), kWhite);
                 }});
    s.push_back({"icon_info", 96, 96, [](Image& im, const Fonts&) {
                     im.paint(circle({48, 24}, 8), kWhite);
                     im.paint(roundRect({48, 58}, {8, 24}, 4), kWhite);
                 }});
    s.push_back(
        {"icon_trophy", 96, 96, [](Image& im, const Fonts&) {
             // The cut is negative below y 18, so the intersection keeps the disc's lower half as
             // the cup.
             im.paint(intersect(circle({48, 18}, 30), [](V2 p) { return 18 - p.y; }), kWhite);
             im.paint(roundRect({48, 16}, {32, 5}, 2), kWhite);
             im.paint(subtract(ring({20, 28}, 10, 3.5f), [](V2 p) { return p.x - 22; }), kWhite);
             im.paint(subtract(ring({76, 28}, 10, 3.5f), [](V2 p) { return 74 - p.x; }), kWhite);
             im.paint(roundRect({48, 58}, {6, 12}, 2), kWhite);
             im.paint(roundRect({48, 78}, {22, 7}, 3), kWhite);
         }});
    s.push_back({"icon_power", 96, 96, [](Image& im, const Fonts&) {
                     // The wedge from the ring's centre opens a gap about 16 pixels wide at the
                     // ring's top, where the upright bar then goes.
                     im.paint(
                         subtract(ring({48, 52}, 28, 5), polygon({{48, 52}, {30, -10}, {66, -10}})),
                         kWhite);
                     im.paint(capsule({48, 14}, {48, 48}, 5), kWhite);
                 }});
    s.push_back(
        {"icon_store", 96, 96, [](Image& im, const Fonts&) {
             im.paint(roundRect({48, 58}, {30, 28}, 6), kWhite);
             // The cut removes everything below y 30, exactly the bag's top edge, so only the
             // handle's upper half remains.
             im.paint(subtract(ring({48, 30}, 14, 4), [](V2 p) { return 30 - p.y; }), kWhite);
         }});
    s.push_back({"icon_star", 96, 96, [](Image& im, const Fonts&) {
                     im.paint(star({48, 50}, 40, 17), kWhite);
                 }});
    s.push_back({"icon_shield", 96, 96, [](Image& im, const Fonts&) {
                     im.paint(polygon({{48, 10}, {82, 22}, {78, 56}, {48, 88}, {18, 56}, {14, 22}}),
                              kWhite);
                 }});
    s.push_back({"icon_back", 96, 96, [](Image& im, const Fonts&) {
                     im.paint(capsule({24, 48}, {76, 48}, 7), kWhite);
                     im.paint(capsule({24, 48}, {46, 26}, 7), kWhite);
                     im.paint(capsule({24, 48}, {46, 70}, 7), kWhite);
                 }});
    s.push_back({"icon_close", 96, 96, [](Image& im, const Fonts&) {
                     im.paint(capsule({26, 26}, {70, 70}, 7), kWhite);
                     im.paint(capsule({70, 26}, {26, 70}, 7), kWhite);
                 }});
    s.push_back({"icon_pencil", 96, 96, [](Image& im, const Fonts&) {
                     im.paint(capsule({30, 66}, {70, 26}, 9), kWhite);
                     im.paint(polygon({{18, 78}, {22, 60}, {36, 74}}), kWhite);
                 }});
    s.push_back({"icon_video", 96, 96, [](Image& im, const Fonts&) {
                     im.paint(roundRect({40, 48}, {28, 22}, 6), kWhite);
                     im.paint(polygon({{70, 48}, {88, 34}, {88, 62}}), kWhite);
                 }});
    s.push_back({"icon_gift", 96, 96, [](Image& im, const Fonts&) {
                     im.paint(roundRect({48, 60}, {30, 24}, 4), kWhite);
                     im.paint(roundRect({48, 34}, {34, 8}, 3), kWhite);
                     im.paint(ring({38, 20}, 8, 3), kWhite);
                     im.paint(ring({58, 20}, 8, 3), kWhite);
                 }});
    s.push_back(
        {"menu_background", 1280, 720, [](Image& im, const Fonts&) { background(im, false); }});
    s.push_back(
        {"loading_background", 1280, 720, [](Image& im, const Fonts&) { background(im, true); }});
    return s;
}

}  // namespace spritegen
