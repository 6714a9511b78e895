// cafe-spritegen [--out DIR] [--font FILE] [--bold-font FILE] [--only NAME]
// Draws every menu sprite into DIR (default: assets/textures/ui under the source tree).
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>

#include "tools/spritegen/raster.h"
#include "tools/spritegen/sprites.h"

int main(int argc, char** argv) {
    std::string out = std::string(CAFE_SOURCE_DIR) + "/assets/textures/ui";
    std::string regular =
        spritegen::systemFontFile("DejaVu Sans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    std::string bold = spritegen::systemFontFile(
        "DejaVu Sans:bold", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    std::string only;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::cerr << a << " needs a value\n";
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--out")
            out = next();
        else if (a == "--font")
            regular = next();
        else if (a == "--bold-font")
            bold = next();
        else if (a == "--only")
            only = next();
        else {
            std::cerr << "usage: cafe-spritegen [--out DIR] [--font FILE] [--bold-font FILE] "
                         "[--only NAME]\n";
            return 2;
        }
    }
    spritegen::Fonts fonts{spritegen::Font(regular), spritegen::Font(bold)};
    if (!fonts.regular.ok() || !fonts.bold.ok()) {
        std::cerr << "cafe-spritegen: can't read the fonts " << regular << " and " << bold << "\n";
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
