#pragma once
// The café's four decorable surfaces. A surface's object name picks its list of owned
// textures in the record, its tab in the texture shop and its folder of texture files.
//
// Texture files: a texture is named by its resource path "MyTexture/<surface>/<texture>",
// which lies in the assets folder as the PNG file "textures/MyTexture/<surface>/<texture>.png".
// Texture names come from the record (and so from the cloud copy of it): a name that could
// reach outside its surface's folder (a path separator, "..", a leading dot, a control
// character) names no file.
#include <string>
#include <string_view>
#include <vector>

#include "game/state/game_data.h"

namespace game::surfaces {

inline constexpr std::string_view kFloor = "Cafe_Floor";
inline constexpr std::string_view kCeiling = "Cafe_Ceiling";
inline constexpr std::string_view kInnerWall = "Cafe_InnerWall";
inline constexpr std::string_view kBoundaryWall = "Cafe_BoundaryWall";

// Every texture sold for cash costs this much.
inline constexpr int kTexturePrice = 10000;

// The record's list of owned textures of a surface; null for a name that is no surface.
std::vector<std::string>* textureList(GameData& data, std::string_view surface);

// The texture shop's tab of a surface (0 ceiling, 1 floor, 2 inner wall, 3 boundary wall);
// -1 for a name that is no surface. surfaceOfTab is the other way round (empty for others).
int shopTab(std::string_view surface);
std::string_view surfaceOfTab(int tab);

// "MyTexture/<surface>/<texture>".
std::string resourcePath(std::string_view surface, std::string_view texture);
// "textures/MyTexture/<surface>/<texture>.png", under the assets folder.
std::string textureFile(std::string_view surface, std::string_view texture);
// Whether a texture name can name a file of its surface's folder.
bool isSafeTextureName(std::string_view texture);

// The named preference that keeps the surface's chosen palette index.
std::string choicePreference(std::string_view surface);

}  // namespace game::surfaces
