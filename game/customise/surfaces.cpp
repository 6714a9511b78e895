/*
 * Answers lookups about the decorable surfaces from one table and builds the paths of their
 * texture files. textureList and shopTab share find, whose null for an unknown name becomes null
 * or -1; textureFile wraps resourcePath, so both follow one folder scheme.
 */
#include "game/customise/surfaces.h"

#include <array>

namespace game::surfaces {

namespace {

struct Surface {
    std::string_view name;
    // A pointer to member: the row says which list to use, and textureList applies it to the
    // record it is given.
    std::vector<std::string> GameData::*list;
    int tab;
};

constexpr std::array<Surface, 4> kSurfaces = {{{kCeiling, &GameData::CeilingTexture, 0},
                                               {kFloor, &GameData::FloorTexture, 1},
                                               {kInnerWall, &GameData::InnerWallTexture, 2},
                                               {kBoundaryWall, &GameData::BoundaryWallTexture, 3}}};

const Surface* find(std::string_view name) {
    for (const Surface& s : kSurfaces)
        if (s.name == name) return &s;
    return nullptr;
}

}  // namespace

std::vector<std::string>* textureList(GameData& data, std::string_view surface) {
    const Surface* s = find(surface);
    return s ? &(data.*(s->list)) : nullptr;
}

int shopTab(std::string_view surface) {
    const Surface* s = find(surface);
    return s ? s->tab : -1;
}

std::string_view surfaceOfTab(int tab) {
    for (const Surface& s : kSurfaces)
        if (s.tab == tab) return s.name;
    return {};
}

std::string resourcePath(std::string_view surface, std::string_view texture) {
    std::string path = "MyTexture/";
    path.append(surface).append("/").append(texture);
    return path;
}

std::string textureFile(std::string_view surface, std::string_view texture) {
    return "textures/" + resourcePath(surface, texture) + ".png";
}

bool isSafeTextureName(std::string_view texture) {
    // Only a leading dot is refused here, so "Blue.v2" passes and ".Blue" does not.
    if (texture.empty() || texture.front() == '.') return false;
    if (texture.find("..") != std::string_view::npos) return false;
    // Without the cast, bytes from 0x80 up, as in accented UTF-8 letters, would be negative where
    // char is signed and count as control characters.
    for (char c : texture)
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) return false;
    return true;
}

std::string choicePreference(std::string_view surface) {
    return "CurrentTexture" + std::string(surface);
}

}  // namespace game::surfaces
