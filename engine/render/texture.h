#pragma once
// Textures as the engine holds them: RGBA8 pixels in memory, loaded by path (PNG and the
// other formats stb_image reads). Backends upload them when they first draw them and again
// whenever version() changes. A file that is missing or unreadable gives one log line that
// names the path and a magenta placeholder, so the game goes on and the fault is visible.
//
// Render targets (a minimap's picture) are textures with no pixels in memory: the backend
// draws into them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/math.h"
#include "engine/render/rect.h"

namespace engine {

class Log;
class World;

class Texture {
  public:
    Texture() = default;
    Texture(int width, int height, std::vector<uint8_t> rgba);
    Texture(const Texture& o);
    Texture& operator=(const Texture&) = delete;
    ~Texture();

    static std::unique_ptr<Texture> solid(Color color, int width = 1, int height = 1);
    static std::unique_ptr<Texture> placeholder();  // magenta
    static std::unique_ptr<Texture> renderTarget(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    Color pixel(int x, int y) const;  // (0,0) is the top-left corner
    void setPixels(int width, int height, std::vector<uint8_t> rgba);
    // For a backend that has sent the pixels to the GPU and keeps them there: the CPU copy
    // goes (pixels() is empty from then on; the size and version stay). New pixels set
    // later are kept until they are sent again.
    void releasePixels() const { std::vector<uint8_t>().swap(pixels_); }
    // The image file the pixels are, while nothing has changed them: such a texture can let
    // its CPU copy go at any time and read it back when it is wanted again.
    const std::string& source() const { return source_; }
    void setSource(std::string fullPath);
    // The pixels in memory, read back from source() if they were let go. False when there
    // are none to be had (a render target; released pixels that no file holds any more).
    bool restorePixels() const;

    bool isPlaceholder() const { return placeholder_; }
    bool isRenderTarget() const { return renderTarget_; }
    // Bumped by every change of the pixels; backends re-upload when it moves.
    uint32_t version() const { return version_; }
    // Nearest-neighbour instead of smooth sampling (pixel art, the placeholder).
    bool pointFilter = false;
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

  private:
    int width_ = 0, height_ = 0;
    mutable std::vector<uint8_t> pixels_;  // see releasePixels()
    bool placeholder_ = false;
    bool renderTarget_ = false;
    uint32_t version_ = 1;
    std::string name_;
    std::string source_;
};

// Lets go of the CPU copy of every texture that can read its file again (see
// Texture::source()): those a backend has sent to the GPU and those nothing has drawn yet.
// Gives how many bytes went.
size_t releaseFileTextures();

// A picture for the UI: an area of a texture (pixels, origin top-left).
struct Sprite {
    AssetRef<Texture> texture;
    Rect rect;  // empty: the whole texture
    Rect area() const;
};

class TexturePrefetch;

// Decodes an image file (or takes what `ahead` decoded of it already). On failure logs
// "Texture not loaded: <path> (<reason>)" and gives the placeholder (named after the path).
std::unique_ptr<Texture> loadTextureFile(const std::string& fullPath, Log& log,
                                         TexturePrefetch* ahead = nullptr);
std::unique_ptr<Texture> decodeTexture(const std::string& bytes, std::string& error);

// Loaders for Texture and Sprite resources ("textures/wood.png"); a sprite loaded by path
// covers its whole texture. With `ahead`, textures it fetches are taken from it.
void installTextureLoaders(World& world, std::shared_ptr<TexturePrefetch> ahead = nullptr);

}  // namespace engine
