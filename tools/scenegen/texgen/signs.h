#pragma once
// Pictures with shapes and lettering, drawn with the sprite tool's rasterizer: the signs over
// the doors, the name plates of the people in town, the café logo and the HUD's sprites.
#include <functional>
#include <string>
#include <vector>

#include "tools/spritegen/raster.h"
#include "tools/spritegen/sprites.h"

namespace texgen {

struct Lettered {
    std::string path;  // under the assets folder
    int width, height;
    std::function<void(spritegen::Image&, const spritegen::Fonts&)> draw;
};

std::vector<Lettered> letteredPictures();

}  // namespace texgen
