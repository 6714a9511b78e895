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
#include "tools/spritegen/tool_options.h"

namespace {

// An existing folder leaves `ec` clear, so repeated runs pass; missing parents are made along the
// way. On false the caller's `&&` skips writePng and the picture counts as failed.
bool prepare(const std::string& file) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
    if (ec) std::cerr << "cafe-texgen: can't create the folder of " << file << "\n";
    return !ec;
}

}  // namespace

// Returns 2 when the options are refused, 1 when a font can't be loaded or a picture fails, 0
// otherwise. A failed picture doesn't stop the loops, so the rest are still drawn.
int main(int argc, char** argv) {
    std::string assets = std::string(CAFE_SOURCE_DIR) + "/assets";
    spritegen::FontFiles font = spritegen::defaultFontFiles();
    std::string only;
    if (!spritegen::readOptions(
            argc, argv,
            {{"--assets", &assets},
             {"--font", &font.regular},
             {"--bold-font", &font.bold},
             {"--only", &only}},
            "usage: cafe-texgen [--assets DIR] [--font FILE] [--bold-font FILE] "
            "[--only TEXT]\n"))
        return 2;
    spritegen::Fonts fonts{spritegen::Font(font.regular), spritegen::Font(font.bold)};
    // Both fonts must load before any picture is drawn, even when --only would pick just
    // pixel-function pictures, which aren't given the fonts.
    if (!fonts.regular.ok() || !fonts.bold.ok()) {
        std::cerr << "cafe-texgen: can't read the fonts " << font.regular << " and " << font.bold
                  << "\n";
        return 1;
    }
    int written = 0, failed = 0;
    // A plain, case-sensitive substring test on the path under the assets folder: "hud/icon_"
    // keeps the HUD icons, and an empty --only keeps everything.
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
    // Same steps as above, but these draw shapes and text onto a spritegen::Image with the fonts
    // instead of being sampled per pixel.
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
