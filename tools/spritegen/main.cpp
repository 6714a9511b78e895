// cafe-spritegen [--out DIR] [--icons DIR] [--font FILE] [--bold-font FILE] [--only NAME]
// Draws every menu sprite into DIR (default: assets/textures/ui under the source tree) and
// the game's desktop icon at each size into the icons folder (default: assets/icons).
#include <filesystem>
#include <iostream>
#include <string>

#include "tools/spritegen/app_icon.h"
#include "tools/spritegen/raster.h"
#include "tools/spritegen/sprites.h"
#include "tools/spritegen/tool_options.h"

int main(int argc, char** argv) {
    // The defaults go in first because readOptions gets pointers to these same strings.
    std::string out = std::string(CAFE_SOURCE_DIR) + "/assets/textures/ui";
    std::string iconsOut = std::string(CAFE_SOURCE_DIR) + "/assets/icons";
    spritegen::FontFiles font = spritegen::defaultFontFiles();
    std::string only;
    if (!spritegen::readOptions(
            argc, argv,
            {{"--out", &out},
             {"--font", &font.regular},
             {"--bold-font", &font.bold},
             {"--icons", &iconsOut},
             {"--only", &only}},
            "usage: cafe-spritegen [--out DIR] [--icons DIR] [--font FILE] [--bold-font FILE] "
            "[--only NAME]\n"))
        return 2;
    // Both fonts are loaded once and shared by all sprites. Loading doesn't throw on an unreadable
    // file, it leaves the font empty, so ok() has to be checked before any drawing starts.
    spritegen::Fonts fonts{spritegen::Font(font.regular), spritegen::Font(font.bold)};
    if (!fonts.regular.ok() || !fonts.bold.ok()) {
        std::cerr << "cafe-spritegen: can't read the fonts " << font.regular << " and " << font.bold
                  << "\n";
        return 1;
    }
    int written = 0;
    // Draws one set into one folder, creating the folder and its parents first. Each sprite gets a
    // fresh transparent image of its own size. The first failed write ends the set, leaving the
    // files already written in place.
    auto draw = [&](const std::vector<spritegen::Sprite>& sprites, const std::string& folder) {
        std::filesystem::create_directories(folder);
        for (const auto& s : sprites) {
            // An empty name means all sprites. The filter applies to both sets, so `--only
            // gaming-cafe-64` skips the other icon sizes as well as menu sprites with other names.
            if (!only.empty() && s.name != only) continue;
            spritegen::Image im(s.width, s.height);
            s.draw(im, fonts);
            std::string file = folder + "/" + s.name + ".png";
            if (!im.writePng(file)) {
                std::cerr << "cafe-spritegen: can't write " << file << "\n";
                return false;
            }
            ++written;
        }
        return true;
    };
    // If the menu sprites fail, the icons aren't attempted. Exit code 1 stands for font or write
    // failures, 2 for options.
    if (!draw(spritegen::allSprites(), out) || !draw(spritegen::appIcons(), iconsOut)) return 1;
    std::cout << "cafe-spritegen: " << written << " pictures in " << out << " and " << iconsOut
              << "\n";
    return 0;
}
