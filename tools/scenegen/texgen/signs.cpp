/*
 * Builds a list of pictures, each a path, a size and a closure that paints it later. The helpers
 * draw nothing themselves: they capture their arguments by value, and the caller runs `draw` on an
 * image of the stated size once the fonts are loaded. Inside a closure the paint calls run back to
 * front, so shadows and rims come first and lettering last. Coordinates are pixels of that one
 * image, which ties them to the width and height beside the path; change them together.
 */
#include "tools/scenegen/texgen/signs.h"

#include <algorithm>
#include <cmath>

namespace texgen {

using spritegen::circle;
using spritegen::Fonts;
using spritegen::hex;
using spritegen::Image;
using spritegen::polygon;
using spritegen::ring;
using spritegen::roundRect;
using spritegen::V2;

namespace {

// A shop sign: a board of `board` colour with a darker rim and the name in `ink`.
Lettered shopSign(const std::string& name, const std::string& text, uint32_t board, uint32_t ink,
                  float size = 92) {
    // The closure outlives this call, so it copies the strings and colours; capturing by reference
    // would leave it reading dead parameters.
    return {"textures/world/sign_" + name + ".png", 640, 160, [=](Image& img, const Fonts& f) {
                // roundRect takes a centre and half extents. This one is 12 px larger on each side
                // than the board painted next (316 against 304, 76 against 64), and what stays
                // uncovered is the rim.
                img.paint(roundRect({320, 80}, {316, 76}, 22), hex(0x2a2320));
                // The gradient runs from y 16 to y 144, the board's own top and bottom (80 - 64
                // and 80 + 64), and ends a quarter of the way to black.
                img.paintGradient(roundRect({320, 80}, {304, 64}, 16), hex(board),
                                  spritegen::mix(hex(board), hex(0x000000), 0.25f), 16, 144);
                // The shadow is the same text moved 2 px right and 4 px down; it has to come
                // before the coloured letters or it would darken them.
                img.text(f.bold, text, {322, 84}, size, hex(0x000000, 0.35f));
                img.text(f.bold, text, {320, 80}, size, hex(ink));
            }};
}

// A name plate for a person: white letters on a coloured pill.
Lettered plate(const std::string& name, const std::string& text, uint32_t color) {
    return {"textures/world/plate_" + name + ".png", 320, 80, [=](Image& img, const Fonts& f) {
                img.paint(roundRect({160, 40}, {156, 36}, 34), hex(color));
                // Subtracting a shape 6 px smaller leaves just a border, so the translucent white
                // doesn't wash over the middle of the pill. The corner radius shrinks by the same
                // 6 px to keep the border even round the ends.
                img.paint(spritegen::subtract(roundRect({160, 40}, {156, 36}, 34),
                                              roundRect({160, 40}, {150, 30}, 28)),
                          hex(0xffffff, 0.6f));
                // Long names get smaller letters so they stay inside the pill.
                float size = std::min(44.0f, 500.0f / static_cast<float>(text.size()));
                // Up to 11 characters keep size 44, since 500 / 11 is 45.5; the 12 of "ONLINE
                // STORE" get 500 / 12, about 41.7. The count is in bytes, so accented letters
                // would shrink a name sooner.
                img.text(f.bold, text, {160, 40}, size, hex(0xffffff));
            }};
}

Lettered logo() {
    return {"textures/world/logo1.png", 256, 256, [](Image& img, const Fonts& f) {
                img.paint(circle({128, 128}, 124), hex(0x1b1f3b));
                img.paint(ring({128, 128}, 112, 5), hex(0x27e1ff));
                // A game pad: body and two grips.
                img.paint(spritegen::unite(
                              roundRect({128, 112}, {62, 30}, 26),
                              spritegen::unite(circle({78, 132}, 26), circle({178, 132}, 26))),
                          hex(0xff3fd4));
                // Two bars with swapped half extents, 16 x 5 and 5 x 16, cross at one centre to
                // form the pad's plus.
                img.paint(roundRect({92, 112}, {16, 5}, 2), hex(0xffffff));
                img.paint(roundRect({92, 112}, {5, 16}, 2), hex(0xffffff));
                img.paint(circle({162, 104}, 7), hex(0xffe066));
                img.paint(circle({178, 120}, 7), hex(0x7bff6b));
                img.text(f.bold, "PIXEL CAFE", {128, 196}, 30, hex(0xffffff));
            }};
}

Lettered hudPanel() {
    return {"textures/hud/panel.png", 512, 320, [](Image& img, const Fonts&) {
                // The panel ends at y 304 in a picture 320 high; the 16 px left below it are room
                // for the shadow.
                img.shadow(roundRect({256, 164}, {240, 144}, 30), {0, 6}, 10, hex(0x000000, 0.5f));
                img.paintGradient(roundRect({256, 160}, {240, 144}, 30), hex(0x243047),
                                  hex(0x151b2b), 16, 304);
                // A 4 px outline made by subtraction, so the gradient underneath stays untouched
                // inside it.
                img.paint(spritegen::subtract(roundRect({256, 160}, {240, 144}, 30),
                                              roundRect({256, 160}, {236, 140}, 27)),
                          hex(0x5e7bb0, 0.8f));
            }};
}

// A white button shape for tinting: flat top, a darker lip at the bottom.
Lettered hudButton() {
    return {"textures/hud/button.png", 240, 80, [](Image& img, const Fonts&) {
                // The grey shape reaches down to y 78 and the white face over it to y 72, so a 6
                // px lip shows. Under a multiplying tint white takes the full colour and the grey
                // about 69% of it, which keeps the lip darker.
                img.paint(roundRect({120, 42}, {116, 36}, 18), hex(0xb0b0b0));
                img.paint(roundRect({120, 38}, {116, 34}, 18), hex(0xffffff));
                img.paint(roundRect({120, 24}, {104, 12}, 10), hex(0xffffff, 0.35f));
            }};
}

Lettered hudPill() {
    return {"textures/hud/pill.png", 256, 72, [](Image& img, const Fonts&) {
                // The corner radius equals the half height, 32, which makes the ends full half
                // circles.
                img.paint(roundRect({128, 36}, {124, 32}, 32), hex(0x0e1424, 0.82f));
                img.paint(spritegen::subtract(roundRect({128, 36}, {124, 32}, 32),
                                              roundRect({128, 36}, {121, 29}, 29)),
                          hex(0xffffff, 0.35f));
            }};
}

Lettered hudRound() {
    return {"textures/hud/round.png", 128, 128, [](Image& img, const Fonts&) {
                // The dark disc is 2 px larger and sits 4 px lower than the white one: it shows 6
                // px at the bottom, 2 px at the sides and nothing at the top.
                img.paint(circle({64, 66}, 60), hex(0x000000, 0.35f));
                img.paint(circle({64, 62}, 58), hex(0xffffff));
            }};
}

Lettered crosshair() {
    return {"textures/hud/crosshair.png", 64, 64, [](Image& img, const Fonts&) {
                // The dark ring and dot share their centres with the white ones but are thicker,
                // so a dark edge remains around the white and the crosshair reads on bright and
                // dark backgrounds alike.
                img.paint(ring({32, 32}, 18, 4), hex(0x000000, 0.45f));
                img.paint(ring({32, 32}, 18, 2.5f), hex(0xffffff));
                img.paint(circle({32, 32}, 4), hex(0x000000, 0.45f));
                img.paint(circle({32, 32}, 2.5f), hex(0xffffff));
            }};
}

Lettered stickBase() {
    return {"textures/hud/stick_base.png", 256, 256, [](Image& img, const Fonts&) {
                img.paint(circle({128, 128}, 124), hex(0xffffff, 0.16f));
                img.paint(ring({128, 128}, 120, 4), hex(0xffffff, 0.55f));
                // Four arrowheads a quarter turn apart. `t` points outwards and `n` is at right
                // angles to it; for i = 0 the centre is (224, 128), the tip (236, 128) and the
                // base corners (218, 140) and (218, 116).
                for (int i = 0; i < 4; ++i) {
                    float a = static_cast<float>(i) * 1.5707963f;
                    V2 c{128 + std::cos(a) * 96, 128 + std::sin(a) * 96};
                    V2 t{std::cos(a), std::sin(a)}, n{-t.y, t.x};
                    img.paint(polygon({c + t * 12, c - t * 6 + n * 12, c - t * 6 - n * 12}),
                              hex(0xffffff, 0.7f));
                }
            }};
}

Lettered stickKnob() {
    return {"textures/hud/stick_knob.png", 128, 128, [](Image& img, const Fonts&) {
                img.paint(circle({64, 66}, 58), hex(0x000000, 0.3f));
                img.paintGradient(circle({64, 62}, 56), hex(0xffffff, 0.95f), hex(0xc9d3e6, 0.95f),
                                  6, 118);
            }};
}

// Wraps a drawing that needs no text into the two-argument form Lettered expects. The callback is
// copied into the closure, and its coordinates belong to a 96 x 96 picture.
Lettered icon(const std::string& name, std::function<void(Image&)> draw) {
    return {"textures/hud/icon_" + name + ".png", 96, 96,
            [draw](Image& img, const Fonts&) { draw(img); }};
}

std::vector<Lettered> hudIcons() {
    auto white = hex(0xffffff);
    return {
        icon("pause",
             [=](Image& i) {
                 // The bars cover x 25 to 43 and 53 to 71, a 10 px gap centred on 48.
                 i.paint(roundRect({34, 48}, {9, 28}, 4), white);
                 i.paint(roundRect({62, 48}, {9, 28}, 4), white);
             }),
        icon("left",
             [=](Image& i) {
                 i.paint(polygon({{24, 48}, {70, 18}, {70, 78}}), white);
             }),
        icon("right",
             [=](Image& i) {
                 // Mirror image of the left arrow, each x replaced by 96 - x; "down" mirrors "up"
                 // the same way in y. Change them in pairs to keep them matched.
                 i.paint(polygon({{72, 48}, {26, 18}, {26, 78}}), white);
             }),
        icon("up",
             [=](Image& i) {
                 i.paint(polygon({{48, 20}, {80, 70}, {16, 70}}), white);
             }),
        icon("down",
             [=](Image& i) {
                 i.paint(polygon({{48, 76}, {80, 26}, {16, 26}}), white);
             }),
        icon("hand",
             [=](Image& i) {
                 // A tap: a finger tip with two ripples.
                 i.paint(ring({48, 40}, 30, 3), hex(0xffffff, 0.5f));
                 i.paint(ring({48, 40}, 18, 3), hex(0xffffff, 0.8f));
                 // The finger is painted last so it covers the ripples where they pass behind it.
                 i.paint(spritegen::capsule({48, 40}, {48, 84}, 9), white);
             }),
        icon("exit",
             [=](Image& i) {
                 // A hollow door frame with 6 px sides; the arrow's shaft starts inside it at x 40
                 // and crosses its right side.
                 i.paint(spritegen::subtract(roundRect({36, 48}, {22, 32}, 4),
                                             roundRect({36, 48}, {16, 26}, 2)),
                         white);
                 i.paint(roundRect({60, 48}, {20, 5}, 2), white);
                 i.paint(polygon({{88, 48}, {70, 32}, {70, 64}}), white);
             }),
        icon("edit",
             [=](Image& i) {
                 // A paint roller.
                 i.paint(roundRect({48, 28}, {32, 13}, 6), white);
                 i.paint(roundRect({84, 40}, {3, 16}, 2), white);
                 i.paint(roundRect({64, 56}, {22, 3}, 2), white);
                 i.paint(roundRect({46, 72}, {4, 18}, 3), white);
             }),
    };
}

// A round action button with its icon and caption in one image, so that hiding the image
// hides all of it.
Lettered actionButton(const std::string& name, uint32_t color, const std::string& caption,
                      std::function<void(Image&)> icon) {
    // `icon` paints straight onto this 160 x 160 picture after the disc and ring, so its shapes
    // must use these coordinates and stay above the caption centred at y 122.
    return {"textures/hud/" + name + ".png", 160, 160, [=](Image& img, const Fonts& f) {
                img.paint(circle({80, 84}, 74), hex(0x000000, 0.35f));
                img.paintGradient(circle({80, 80}, 72), hex(color),
                                  spritegen::mix(hex(color), hex(0x000000), 0.3f), 8, 152);
                img.paint(ring({80, 80}, 70, 3), hex(0xffffff, 0.7f));
                icon(img);
                img.text(f.bold, caption, {80, 122}, 26, hex(0xffffff));
            }};
}

}  // namespace

std::vector<Lettered> letteredPictures() {
    std::vector<Lettered> out = {
        shopSign("cafe", "GAMING CAFE", 0x1b1f3b, 0x27e1ff, 84),
        shopSign("home", "HOME", 0xf2e6c9, 0x6b3d2e),
        shopSign("office", "OFFICE", 0x37474f, 0xffffff),
        shopSign("computer_shop", "COMPUTER SHOP", 0x1565c0, 0xffffff, 70),
        shopSign("logo_design", "LOGO DESIGN", 0x8e24aa, 0xfff59d, 76),
        shopSign("pawn_shop", "PAWN SHOP", 0x6d4c41, 0xffd54f, 84),
        shopSign("parking", "PARKING", 0x1e88e5, 0xffffff),
        shopSign("paint", "PAINT & DECOR", 0xef6c00, 0xffffff, 72),
        shopSign("pc_zone", "PC ZONE", 0x0d1b2a, 0x7bff6b),
        shopSign("lounge", "CONSOLE LOUNGE", 0x1b0d2a, 0xff6bd6, 64),
        shopSign("snacks", "SNACKS & DRINKS", 0x3e2723, 0xffd54f, 64),
        plate("dealer", "DEALER", 0x455a64),
        plate("shop_keeper", "SHOP KEEPER", 0x1565c0),
        plate("designer", "DESIGNER", 0x8e24aa),
        plate("artist", "ARTIST", 0x6d4c41),
        plate("painter", "PAINTER", 0xef6c00),
        plate("broom", "BROOM", 0x2e7d32),
        plate("keyboard", "ONLINE STORE", 0x00838f),
        logo(),
        hudPanel(),
        hudButton(),
        hudPill(),
        hudRound(),
        crosshair(),
        stickBase(),
        stickKnob(),
        actionButton("interact", 0xfb8c00, "USE",
                     [](Image& i) {
                         i.paint(ring({80, 58}, 26, 3), hex(0xffffff, 0.6f));
                         i.paint(ring({80, 58}, 14, 3), hex(0xffffff, 0.9f));
                         i.paint(spritegen::capsule({80, 58}, {80, 96}, 8), hex(0xffffff));
                     }),
        actionButton("edit", 0x00897b, "EDIT",
                     [](Image& i) {
                         i.paint(roundRect({76, 44}, {26, 11}, 5), hex(0xffffff));
                         i.paint(roundRect({106, 56}, {3, 13}, 2), hex(0xffffff));
                         i.paint(roundRect({90, 70}, {18, 3}, 2), hex(0xffffff));
                         i.paint(roundRect({74, 84}, {4, 14}, 3), hex(0xffffff));
                     }),
    };
    // hudIcons() returns a temporary that lives for the whole loop, so its entries can be moved
    // out instead of copying their closures.
    for (auto& i : hudIcons())
        out.push_back(std::move(i));
    return out;
}

}  // namespace texgen
