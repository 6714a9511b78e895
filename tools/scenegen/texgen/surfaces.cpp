/*
 * Computes wall, floor and ceiling textures as functions from a pixel position to a colour. Each
 * pattern folds the position into a repeating cell, finds the distance to the nearest edge or
 * centre, and turns that into a soft mask between two colours with smoothstep(); hashes of the
 * cell numbers and grain() add variation. surfaceTextures() binds the patterns to colours, sizes
 * and seeds and returns them with their paths, to be sampled later. Positions are expected to run
 * from 0 to 256, and a motif continues over the picture's edge when its period divides 256.
 */
#include "tools/scenegen/texgen/surfaces.h"

#include <algorithm>
#include <cmath>

namespace texgen {

namespace {

constexpr float kS = 256;  // surface textures are 256 x 256 and tile
constexpr float kPi = 3.14159265f;

// Grain: a colour varied by tileable noise.
Color grain(Color base, float u, float v, float amount, int cells, uint32_t seed) {
    // Centring the noise on 0 lets it lighten as well as darken: an amount of 0.35 gives factors
    // from 0.825 to 1.175.
    float n = fbm(u, v, kS, cells, 3, seed) - 0.5f;
    return scale(base, 1 + n * amount);
}

// Rows of bricks (or blocks): mortar lines, each brick its own shade.
Color bricks(float u, float v, float bw, float bh, float mortar, Color brick, Color joint,
             float vary, uint32_t seed) {
    int row = static_cast<int>(std::floor(v / bh));
    // Odd rows shift by half a brick. The picture needs an even number of rows for this to carry
    // on from bottom to top; heights of 32 and 64 give 8 and 4.
    float off = (row % 2) ? bw / 2 : 0;
    float x = u + off;
    int col = static_cast<int>(std::floor(x / bw));
    float bx = std::fmod(x, bw), by = std::fmod(v, bh);
    // Distance to the nearest side of the brick, which drives the mortar mask below.
    float edge = std::min({bx, bw - bx, by, bh - by});
    int cols = static_cast<int>(kS / bw);
    // The column wraps so that a brick cut by the right edge keeps its shade on the left. With bw
    // 64, u = 250 in a shifted row gives x = 282 and column 4, which wraps to 0, the column that
    // row starts with.
    float shade = 1 + (hash01(((col % cols) + cols) % cols, row, seed) - 0.5f) * vary;
    Color b = grain(scale(brick, shade), u, v, 0.25f, 32, seed + 1);
    // The ramp is 1.6 px wide to avoid jagged joints. `mortar` is measured from each brick's side,
    // so a joint between two bricks is about twice as wide: 2.5 gives about 5 px.
    float m = smoothstep(mortar - 0.8f, mortar + 0.8f, edge);
    return mix(grain(joint, u, v, 0.2f, 64, seed + 2), b, m);
}

// Square tiles with grout.
Color tiles(float u, float v, float size, float grout, Color tile, Color joint, float vary,
            uint32_t seed) {
    // fmod and the integer casts below rely on u and v not being negative; a negative position
    // would fold to the wrong side of the tile.
    float tx = std::fmod(u, size), ty = std::fmod(v, size);
    float edge = std::min({tx, size - tx, ty, size - ty});
    int cx = static_cast<int>(u / size), cy = static_cast<int>(v / size);
    Color t = scale(tile, 1 + (hash01(cx, cy, seed) - 0.5f) * vary);
    t = grain(t, u, v, 0.12f, 16, seed + 3);
    // A soft highlight towards the top-left of each tile.
    t = scale(t, 1.05f - 0.1f * (tx + ty) / (2 * size));
    // Grout is applied after the shading, so the highlight and the tile's own shade don't tint the
    // joints.
    return mix(joint, t, smoothstep(grout - 0.7f, grout + 0.7f, edge));
}

// Planks along x: seams, each plank a shade, grain streaks.
Color planks(float u, float v, float ph, float pl, Color wood, uint32_t seed) {
    int row = static_cast<int>(std::floor(v / ph));
    // A hashed shift of up to one plank length per row staggers the end seams, so they don't line
    // up across rows.
    float off = hash01(row, 7, seed) * pl;
    float x = std::fmod(u + off, pl);
    int piece = static_cast<int>(std::floor((u + off) / pl));
    float y = std::fmod(v, ph);
    float shade = 1 + (hash01(piece, row, seed) - 0.5f) * 0.3f;
    // Noise bends the sine's lines by up to 40 px, which turns straight stripes into wavy grain.
    // The result lies in 0..1 and becomes a brightness factor of 0.9 to 1.05 below.
    float streak = std::sin((v + fbm(u, v, kS, 4, 3, seed + row) * 40) * 0.9f) * 0.5f + 0.5f;
    Color c = scale(wood, shade * (0.9f + 0.15f * streak));
    c = grain(c, u, v, 0.15f, 32, seed + 5);
    // Takes in both the long sides and the ends, so one mask draws the two kinds of seam. Callers
    // that swap u and v get planks running along y.
    float edge = std::min({y, ph - y, x, pl - x});
    return mix(scale(wood, 0.45f), c, smoothstep(0.3f, 1.5f, edge));
}

Color checker(float u, float v, float size, Color a, Color b) {
    int cx = static_cast<int>(u / size), cy = static_cast<int>(v / size);
    // An even sum picks `b`, so the top-left square has the second colour. The 32 px squares make
    // 8 per side, and an even count keeps the colours alternating across the picture's edge.
    Color c = ((cx + cy) % 2) ? a : b;
    float tx = std::fmod(u, size), ty = std::fmod(v, size);
    float edge = std::min({tx, size - tx, ty, size - ty});
    return mix(scale(c, 0.8f), grain(c, u, v, 0.08f, 16, 11), smoothstep(0.2f, 1.2f, edge));
}

Color stripes(float u, float size, Color a, Color b) {
    float t = std::fmod(u, size) / size;
    // The first step switches to `b` halfway through the period and the second brings it back to
    // `a` just before the end. Without the second, each new period would start with a hard jump.
    float k = smoothstep(0.48f, 0.52f, t) - smoothstep(0.98f, 1.0f, t);
    return mix(a, b, k);
}

Color dots(float u, float v, float spacing, float radius, Color bg, Color dot) {
    // Rows half a spacing apart, every other row shifted by half a spacing.
    int row = static_cast<int>(v / (spacing / 2));
    // At spacing 32 a row is 16 px high and its dots sit 8 px from the row's borders, so a radius
    // of 5 plus the soft edge isn't cut off. Keep the radius below a quarter of the spacing.
    float ox = (row % 2) ? spacing / 2 : 0;
    float x = std::fmod(u + ox, spacing) - spacing / 2;
    float y = std::fmod(v, spacing / 2) - spacing / 4;
    float r = std::sqrt(x * x + y * y);
    // The mask grows with distance, hence the dot colour comes first.
    return mix(dot, bg, smoothstep(radius - 0.8f, radius + 0.8f, r));
}

Color hexagons(float u, float v, float r, Color a, Color line) {
    // Hex grid: nearest of two offset rectangular lattices.
    float w = r * std::sqrt(3.0f), h = r * 1.5f;
    auto cellDist = [&](float ox, float oy, float gw, float gh) {
        float x = std::fmod(u + ox, gw) - gw / 2, y = std::fmod(v + oy, gh) - gh / 2;
        return std::sqrt(x * x + y * y);
    };
    // The second lattice is the first moved by half a cell both ways. A radius of 18.475 makes w
    // 32 px, so eight cells fit across the picture.
    float d1 = cellDist(0, 0, w, 2 * h), d2 = cellDist(w / 2, h, w, 2 * h);
    float edge = std::fabs(d1 - d2);
    // Points nearer to the second lattice are a little darker, which tells neighbouring rows
    // apart; where the two distances are almost equal the line colour takes over.
    Color c = d1 < d2 ? a : scale(a, 0.88f);
    return mix(line, c, smoothstep(0.8f, 2.2f, edge));
}

Color marble(float u, float v, Color base, Color vein, uint32_t seed) {
    float n = fbm(u, v, kS, 4, 5, seed);
    // u + v gives diagonal bands, two full turns over 256 px, so the sine meets itself at the
    // edges. The wrapping noise shifts the phase by up to 9 radians and makes the bands wander.
    float t = std::sin((u + v) * (2 * kPi / kS) * 2 + n * 9);
    // Veins lie where the sine crosses zero, which happens twice a turn; the narrow 0.12 limit
    // keeps them thin.
    float veins = 1 - smoothstep(0.0f, 0.12f, std::fabs(t));
    Color c = grain(base, u, v, 0.08f, 8, seed + 1);
    return mix(c, vein, veins * 0.7f);
}

Color stars(float u, float v) {
    Color sky = mix(rgb(0x0b1030), rgb(0x1c2460), fbm(u, v, kS, 4, 3, 41));
    float best = 0;
    for (int i = 0; i < 40; ++i) {
        // Star positions are hashed from the index with a fixed seed, so they come out the same
        // for each pixel and each run.
        float sx = hash01(i, 1, 99) * kS, sy = hash01(i, 2, 99) * kS;
        float dx = std::fabs(u - sx), dy = std::fabs(v - sy);
        // Takes the shorter way round the edge, so a star on the border shows on both sides: a
        // star at 254 and a pixel at 2 are 252 apart directly but 4 apart by wrapping.
        dx = std::min(dx, kS - dx);
        dy = std::min(dy, kS - dy);
        float r = 0.8f + hash01(i, 3, 99) * 1.8f;
        float d = std::sqrt(dx * dx + dy * dy);
        // Keeping the maximum instead of a sum stops overlapping stars from growing brighter than
        // one star.
        best = std::max(best, 1 - smoothstep(r * 0.3f, r, d));
    }
    return mix(sky, rgb(0xfff6d0), best);
}

Color clouds(float u, float v) {
    float n = fbm(u, v, kS, 4, 5, 52);
    // Noise below 0.45 stays plain blue and above 0.75 is full white; raising the lower limit
    // clears more sky.
    return mix(rgb(0x6fb2ea), rgb(0xffffff), smoothstep(0.45f, 0.75f, n));
}

Color neonGrid(float u, float v) {
    Color bg = grain(rgb(0x140a2a), u, v, 0.2f, 8, 61);
    float gx = std::fmod(u, 64), gy = std::fmod(v, 64);
    float d = std::min({gx, 64 - gx, gy, 64 - gy});
    // Falls off with distance from the grid line: full colour on the line, about 4% at 10 px. The
    // 1.2 below gives the line a solid core about half a pixel to either side, and the cap stops
    // mix() from overshooting.
    float glow = std::exp(-d * 0.35f);
    Color line =
        (static_cast<int>(u / 64) + static_cast<int>(v / 64)) % 2 ? rgb(0x27e1ff) : rgb(0xff3fd4);
    return mix(bg, line, std::min(1.0f, glow * 1.2f));
}

Color graffiti(float u, float v) {
    Color c = grain(rgb(0x3b3f4a), u, v, 0.15f, 16, 71);
    const uint32_t colors[] = {0xff5a5f, 0xffc93c, 0x3cc9ff, 0x7bff6b, 0xc86bff};
    // Blobs are painted in index order, so later ones cover earlier ones, and the five colours
    // repeat from the sixth on.
    for (int i = 0; i < 9; ++i) {
        float cx = hash01(i, 5, 72) * kS, cy = hash01(i, 6, 72) * kS;
        float r = 22 + hash01(i, 7, 72) * 30;
        float dx = std::fabs(u - cx), dy = std::fabs(v - cy);
        dx = std::min(dx, kS - dx);
        dy = std::min(dy, kS - dy);
        // Adding noise of up to 10 px either way to the distance makes the circles ragged; a seed
        // per blob gives each its own outline.
        float d = std::sqrt(dx * dx + dy * dy) + (fbm(u, v, kS, 8, 2, 73 + i) - 0.5f) * 20;
        // An outline about 6 to 10 px wide at radius r, with a separate filled core out to 0.55 r;
        // the background shows between them.
        float ring = 1 - smoothstep(3, 5, std::fabs(d - r));
        float fillIn = 1 - smoothstep(r * 0.55f - 1, r * 0.55f + 1, d);
        c = mix(c, rgb(colors[i % 5]), std::max(ring, fillIn * 0.85f));
    }
    return c;
}

Color siding(float u, float v, Color paint) {
    float y = std::fmod(v, 32);
    // Each 32 px board brightens from 0.8 at the top to 1.05 at the bottom, then drops back at the
    // next one. With the dark line at its top edge, this makes the boards look overlapped.
    float shade = 0.8f + 0.25f * (y / 32);
    Color c = grain(scale(paint, shade), u, v, 0.1f, 32, 81);
    return mix(scale(paint, 0.5f), c, smoothstep(0.5f, 2.0f, y));
}

Color parquet(float u, float v) {
    // Squares of four planks, alternating direction.
    float cell = 64;
    int cx = static_cast<int>(u / cell), cy = static_cast<int>(v / cell);
    float x = std::fmod(u, cell), y = std::fmod(v, cell);
    bool across = (cx + cy) % 2 == 0;
    // Swapping the two axes turns the planks in every other square, so the code below can treat
    // both directions alike.
    float along = across ? x : y, side = across ? y : x;
    float plank = std::fmod(side, 16);
    int idx = static_cast<int>(side / 16);
    // cx * 4 + idx numbers the four planks of a square without clashing with its neighbour: square
    // 1, plank 2 gives 6, and square 2 starts at 8.
    Color wood = scale(rgb(0xb07a45), 0.85f + hash01(cx * 4 + idx, cy, 91) * 0.3f);
    float streak = std::sin(along * 0.35f + fbm(u, v, kS, 8, 2, 92) * 6) * 0.5f + 0.5f;
    wood = scale(wood, 0.92f + 0.1f * streak);
    // x and y are included beside the plank's sides so that the seam also runs round the whole
    // square and closes the plank ends.
    float edge = std::min({plank, 16 - plank, x, cell - x, y, cell - y});
    return mix(scale(wood, 0.5f), wood, smoothstep(0.3f, 1.2f, edge));
}

Color acousticPanels(float u, float v) {
    Color c = tiles(u, v, 64, 2.0f, rgb(0xe9e6df), rgb(0x9a9890), 0.04f, 31);
    // Moves the origin to the middle of each 8 px cell, so one hole sits in each, eight by eight
    // to a 64 px panel.
    float fx = std::fmod(u, 8) - 4, fy = std::fmod(v, 8) - 4;
    float hole = 1 - smoothstep(0.6f, 1.3f, std::sqrt(fx * fx + fy * fy));
    // Holes darken the panel colour by 15% at most (0.25 times 0.6), and they scale `c` itself, so
    // the grain still shows.
    return mix(c, scale(c, 0.75f), hole * 0.6f);
}

Color coffered(float u, float v) {
    float x = std::fmod(u, 128), y = std::fmod(v, 128);
    float edge = std::min({x, 128 - x, y, 128 - y});
    Color copper = grain(rgb(0xb8743f), u, v, 0.2f, 16, 33);
    // Darkest near the frame and full brightness from 40 px inwards, which makes the middle of
    // each 128 px square look lit and its border recessed.
    Color inner = scale(copper, 0.75f + 0.25f * smoothstep(8, 40, edge));
    return mix(rgb(0x5a3619), inner, smoothstep(2, 5, edge));
}

}  // namespace

std::vector<Picture> surfaceTextures() {
    // The surface name becomes a folder and the other the file name, so renaming either changes
    // the path that gets written. The size must stay equal to kS, which the patterns use for
    // wrapping.
    auto p = [](std::string surface, std::string name, std::function<Color(float, float)> f) {
        return Picture{"textures/MyTexture/" + surface + "/" + name + ".png", 256, 256,
                       std::move(f)};
    };
    return {
        // Floor: the starting checker, four for sale, three free.
        p("Cafe_Floor", "Floor_Checker",
          [](float u, float v) { return checker(u, v, 32, rgb(0x23262d), rgb(0xe8e4da)); }),
        p("Cafe_Floor", "Floor_Oak",
          [](float u, float v) { return planks(u, v, 32, 128, rgb(0xb9854f), 101); }),
        p("Cafe_Floor", "Floor_Marble",
          [](float u, float v) { return marble(u, v, rgb(0xf2f0ec), rgb(0x8c8f99), 102); }),
        p("Cafe_Floor", "Floor_BlueTiles",
          [](float u, float v) {
              return tiles(u, v, 64, 2.5f, rgb(0x2f6fb5), rgb(0xd9dde3), 0.25f, 103);
          }),
        p("Cafe_Floor", "Floor_RedCarpet",
          [](float u, float v) {
              Color c = grain(rgb(0x9d1f2b), u, v, 0.35f, 64, 104);
              // Distance from the middle of a 64 px diagonal band, measured along an axis: 0 where
              // u + v is 32, 96 and so on. Since 64 divides 256, the gold lines continue across
              // the edges.
              float d = std::fabs(std::fmod(u + v, 64) - 32);
              return mix(c, rgb(0xd6a83a), (1 - smoothstep(1, 2.5f, d)) * 0.6f);
          }),
        p("Cafe_Floor", "Floor_Concrete",
          [](float u, float v) { return grain(rgb(0x9a9c9f), u, v, 0.35f, 16, 105); }),
        p("Cafe_Floor", "Floor_Parquet", parquet),
        p("Cafe_Floor", "Floor_Slate",
          [](float u, float v) {
              return tiles(u, v, 128, 2.0f, rgb(0x3d4450), rgb(0x1d2026), 0.3f, 106);
          }),
        // Ceiling.
        p("Cafe_Ceiling", "Ceiling_Plain",
          [](float u, float v) { return grain(rgb(0xf1efe9), u, v, 0.06f, 16, 201); }),
        p("Cafe_Ceiling", "Ceiling_Panels", acousticPanels),
        p("Cafe_Ceiling", "Ceiling_Wood",
          [](float u, float v) { return planks(v, u, 21.33f, 256, rgb(0xc89a62), 202); }),
        p("Cafe_Ceiling", "Ceiling_Stars", stars),
        p("Cafe_Ceiling", "Ceiling_Copper", coffered),
        p("Cafe_Ceiling", "Ceiling_Cream",
          [](float u, float v) { return grain(rgb(0xf3e3c3), u, v, 0.08f, 8, 203); }),
        p("Cafe_Ceiling", "Ceiling_Grid",
          [](float u, float v) {
              return tiles(u, v, 64, 3.0f, rgb(0xfafafa), rgb(0x6f7782), 0.02f, 204);
          }),
        p("Cafe_Ceiling", "Ceiling_Sky", clouds),
        // Inner walls.
        p("Cafe_InnerWall", "InnerWall_Plaster",
          [](float u, float v) { return grain(rgb(0xe8dcc7), u, v, 0.12f, 32, 301); }),
        p("Cafe_InnerWall", "InnerWall_Stripes",
          [](float u, float) { return stripes(u, 64, rgb(0x2b4a6f), rgb(0xe6ecf2)); }),
        p("Cafe_InnerWall", "InnerWall_Neon", neonGrid),
        p("Cafe_InnerWall", "InnerWall_Wood",
          [](float u, float v) { return planks(v, u, 32, 256, rgb(0x8a5a33), 302); }),
        p("Cafe_InnerWall", "InnerWall_Waves",
          [](float u, float v) { return hexagons(u, v, 18.475f, rgb(0x3aa59b), rgb(0x1f4d49)); }),
        p("Cafe_InnerWall", "InnerWall_Mint",
          [](float u, float v) { return grain(rgb(0xa9e3c8), u, v, 0.08f, 16, 303); }),
        p("Cafe_InnerWall", "InnerWall_Peach",
          [](float u, float v) { return grain(rgb(0xf6c3a0), u, v, 0.08f, 16, 304); }),
        p("Cafe_InnerWall", "InnerWall_Dots",
          [](float u, float v) { return dots(u, v, 32, 5, rgb(0xfaf4e6), rgb(0xe0584f)); }),
        // Boundary (outer) walls.
        p("Cafe_BoundaryWall", "BoundaryWall_Brick",
          [](float u, float v) {
              return bricks(u, v, 64, 32, 2.5f, rgb(0xa4442e), rgb(0xcfc6b8), 0.35f, 401);
          }),
        p("Cafe_BoundaryWall", "BoundaryWall_Stone",
          [](float u, float v) {
              // Stone is the brick pattern with cells twice as large, giving four rows of two, and
              // a wider spread of shades, 0.8 to 1.2.
              return bricks(u, v, 128, 64, 3.0f, rgb(0x8d8a85), rgb(0x4a4845), 0.4f, 402);
          }),
        p("Cafe_BoundaryWall", "BoundaryWall_BlueBrick",
          [](float u, float v) {
              return bricks(u, v, 64, 32, 2.5f, rgb(0x35608f), rgb(0xe9edf2), 0.2f, 403);
          }),
        p("Cafe_BoundaryWall", "BoundaryWall_Siding",
          [](float u, float v) { return siding(u, v, rgb(0x6aa36f)); }),
        p("Cafe_BoundaryWall", "BoundaryWall_Graffiti", graffiti),
        p("Cafe_BoundaryWall", "BoundaryWall_White",
          [](float u, float v) { return grain(rgb(0xf4f4f1), u, v, 0.08f, 32, 404); }),
        p("Cafe_BoundaryWall", "BoundaryWall_Sand",
          [](float u, float v) { return grain(rgb(0xd9bf8c), u, v, 0.2f, 64, 405); }),
        p("Cafe_BoundaryWall", "BoundaryWall_Moss",
          [](float u, float v) {
              Color stone = bricks(u, v, 128, 64, 3.0f, rgb(0x7f7d74), rgb(0x4a4845), 0.3f, 406);
              // Moss starts where the noise passes 0.5 and is thickest from 0.7. It is mixed in
              // after the stones, so it grows over joints too, and 0.85 lets some of the wall show
              // through.
              float moss = smoothstep(0.5f, 0.7f, fbm(u, v, kS, 4, 4, 407));
              return mix(stone, rgb(0x4f7a32), moss * 0.85f);
          }),
    };
}

}  // namespace texgen
