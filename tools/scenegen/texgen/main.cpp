// cafe-texgen [--assets DIR] [--font FILE] [--bold-font FILE] [--only TEXT]
// Draws the gameplay scene's pictures into the assets folder (default: the source tree's):
// the café's surface textures, the world's pictures, signs and plates, and the HUD sprites.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "tools/scenegen/texgen/signs.h"
#include "tools/scenegen/texgen/surfaces.h"
#include "tools/spritegen/raster.h"

namespace {

bool prepare(const std::string& file) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
    if (ec) std::cerr << "cafe-texgen: can't create the folder of " << file << "\n";
    return !ec;
}

}  // namespace

int main(int argc, char** argv) {
    std::string assets = std::string(CAFE_SOURCE_DIR) + "/assets";
    std::string regular =
        spritegen::systemFontFile("DejaVu Sans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    std::string bold = spritegen::systemFontFile(
        "DejaVu Sans:bold", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    std::string only;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if ((a == "--assets" || a == "--font" || a == "--bold-font" || a == "--only") &&
            i + 1 < argc) {
            std::string v = argv[++i];
            (a == "--assets"      ? assets
             : a == "--font"      ? regular
             : a == "--bold-font" ? bold
                                  : only) = v;
        } else {
            std::cerr << "usage: cafe-texgen [--assets DIR] [--font FILE] [--bold-font FILE] "
                         "[--only TEXT]\n";
            return 2;
        }
    }
    spritegen::Fonts fonts{spritegen::Font(regular), spritegen::Font(bold)};
    if (!fonts.regular.ok() || !fonts.bold.ok()) {
        std::cerr << "cafe-texgen: can't read the fonts " << regular << " and " << bold << "\n";
        return 1;
    }
    int written = 0, failed = 0;
    auto wanted = [&](const std::string& path) {
        return only.empty() || path.find(only) != std::string::npos;
    };
    auto pictures = texgen::surfaceTextures();
    for (auto& p : texgen::worldPictures())
        pictures.push_back(std::move(p));
    for (const auto& p : pictures) {
        if (!wanted(p.path)) continue;
        std::string file = assets + "/" + p.path;
        texgen::Pixmap img(p.width, p.height);
        img.fill(p.draw);
        bool ok = prepare(file) && img.writePng(file);
        (ok ? written : failed)++;
        if (!ok) std::cerr << "cafe-texgen: can't write " << file << "\n";
    }
    for (const auto& l : texgen::letteredPictures()) {
        if (!wanted(l.path)) continue;
        std::string file = assets + "/" + l.path;
        spritegen::Image img(l.width, l.height);
        l.draw(img, fonts);
        bool ok = prepare(file) && img.writePng(file);
        (ok ? written : failed)++;
        if (!ok) std::cerr << "cafe-texgen: can't write " << file << "\n";
    }
    std::cout << "cafe-texgen: " << written << " pictures written under " << assets << "\n";
    return failed ? 1 : 0;
}
