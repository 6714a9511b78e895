#pragma once
// The café's surface textures and the other pictures drawn pixel by pixel.
#include <functional>
#include <string>
#include <vector>

#include "tools/scenegen/texgen/pixmap.h"

namespace texgen {

struct Picture {
    std::string path;  // under the assets folder
    int width, height;
    std::function<Color(float, float)> draw;
};

// "textures/MyTexture/<surface>/<name>.png": the four surfaces' palettes.
std::vector<Picture> surfaceTextures();
// "textures/world/...": ground, roads, paintings, screens and the other world pictures.
std::vector<Picture> worldPictures();

}  // namespace texgen
