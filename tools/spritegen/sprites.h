#pragma once
// Every sprite of the menus: name (file name without ".png") and how to draw it.
#include <functional>
#include <string>
#include <vector>

#include "tools/spritegen/raster.h"

namespace spritegen {

struct Fonts {
    Font regular;
    Font bold;
};

struct Sprite {
    std::string name;
    int width, height;
    std::function<void(Image&, const Fonts&)> draw;
};

std::vector<Sprite> allSprites();

}  // namespace spritegen
