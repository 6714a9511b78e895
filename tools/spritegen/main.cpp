// cafe-spritegen [--out DIR] [--font FILE] [--bold-font FILE] [--only NAME]
// Draws every menu sprite into DIR (default: assets/textures/ui under the source tree).
#include <filesystem>
#include <iostream>
#include <string>

#include "tools/spritegen/raster.h"
#include "tools/spritegen/sprites.h"
#include "tools/spritegen/tool_options.h"

int main(int argc, char** argv) {
    std::string out = std::string(CAFE_SOURCE_DIR) + "/assets/textures/ui";
    spritegen::FontFiles font = spritegen::defaultFontFiles();
    std::string only;
    if (!spritegen::readOptions(
            argc, argv,
            {{"--out", &out},
             {"--font", &font.regular},
             {"--bold-font", &font.bold},
             {"--only", &only}},
            "usage: cafe-spritegen [--out DIR] [--font FILE] [--bold-font FILE] "
            "[--only NAME]\n"))
        return 2;
    spritegen::Fonts fonts{spritegen::Font(font.regular), spritegen::Font(font.bold)};
    if (!fonts.regular.ok() || !fonts.bold.ok()) {
        std::cerr << "cafe-spritegen: can't read the fonts " << font.regular << " and " << font.bold
                  << "\n";
        return 1;
    }
    std::filesystem::create_directories(out);
    int written = 0;
    for (const auto& s : spritegen::allSprites()) {
        if (!only.empty() && s.name != only) continue;
        spritegen::Image im(s.width, s.height);
        s.draw(im, fonts);
        std::string file = out + "/" + s.name + ".png";
        if (!im.writePng(file)) {
            std::cerr << "cafe-spritegen: can't write " << file << "\n";
            return 1;
        }
        ++written;
    }
    std::cout << "cafe-spritegen: " << written << " sprites in " << out << "\n";
    return 0;
}
