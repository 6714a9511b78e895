#include "tools/spritegen/app_icon.h"

#include <string>

namespace spritegen {

namespace {

// Drawn on a 512-pixel grid and scaled, so every size is the same picture: a monitor
// with a game on screen and a steaming cup in front of it, on a rounded tile.
void drawIcon(Image& im) {
    float k = static_cast<float>(im.width()) / 512.0f;
    auto at = [k](float x, float y) { return V2{x * k, y * k}; };
    Sdf tile = roundRect(at(256, 256), at(236, 236), 96 * k);
    im.shadow(tile, at(0, 6), 10 * k, hex(0x000000, 0.3f));
    im.paintGradient(tile, hex(0x7E57C2), hex(0x3949AB), 20 * k, 492 * k);
    im.paint(roundRect(at(256, 130), at(200, 60), 60 * k), hex(0xFFFFFF, 0.08f));

    Sdf monitor = roundRect(at(232, 214), at(150, 102), 22 * k);
    im.shadow(monitor, at(0, 8), 12 * k, hex(0x000000, 0.35f));
    im.paint(monitor, hex(0x263238));
    Sdf screen = roundRect(at(232, 210), at(132, 84), 12 * k);
    im.paintGradient(screen, hex(0x4DD0E1), hex(0x00838F), 126 * k, 294 * k);
    im.paint(polygon({at(200, 170), at(200, 250), at(262, 210)}), hex(0xFFFFFF, 0.9f));
    im.paint(roundRect(at(232, 334), at(18, 22), 4 * k), hex(0x263238));
    im.paint(roundRect(at(232, 358), at(70, 10), 10 * k), hex(0x263238));

    Sdf cup = roundRect(at(366, 380), at(62, 58), 22 * k);
    Sdf handle = ring(at(432, 372), 26 * k, 9 * k);
    im.shadow(unite(cup, handle), at(0, 6), 10 * k, hex(0x000000, 0.35f));
    im.paint(handle, hex(0xFFF3E0));
    im.paint(cup, hex(0xFFF3E0));
    im.paint(roundRect(at(366, 330), at(52, 10), 8 * k), hex(0x6D4C41));
    for (float x : {340.0f, 372.0f, 404.0f})
        im.paint(capsule(at(x, 300), at(x - 6, 262), 6 * k), hex(0xFFFFFF, 0.7f));
}

}  // namespace

std::vector<Sprite> appIcons() {
    std::vector<Sprite> icons;
    for (int size : {16, 24, 32, 48, 64, 128, 256, 512})
        icons.push_back({"gaming-cafe-" + std::to_string(size), size, size,
                         [](Image& im, const Fonts&) { drawIcon(im); }});
    return icons;
}

}  // namespace spritegen
