#pragma once
// The UI's pictures gathered into one big texture, so a HUD of icons, buttons and panels is
// drawn in a few draws instead of one per picture (a software GL pays for every draw). Each
// picture sits on a shelf with its edge pixels repeated once around it, so smooth sampling
// at its border reads what clamping would. A corner of the atlas is solid white, for plain
// rectangles in the same draws. Pictures too large, render targets and whatever no longer
// fits are drawn from their own textures as before.
#include <unordered_map>

#include "engine/render/rect.h"
#include "platform/sdl/gl.h"

namespace engine {
class Texture;
}

namespace platform {

// Where rectangles go on shelves in a square: left to right, a new shelf above the last
// when a row is full. Pure arithmetic, so it can be tested without GL.
class ShelfPacker {
  public:
    explicit ShelfPacker(int size) : size_(size) {}
    // The top-left corner for a `w` x `h` block, or false when it does not fit.
    bool place(int w, int h, int& x, int& y);

  private:
    int size_;
    int shelfY_ = 0, shelfH_ = 0, x_ = 0;
};

class UiAtlas {
  public:
    static constexpr int kSize = 2048;
    static constexpr int kLargest = 512;  // pictures larger than this each way stay apart
    UiAtlas() = default;
    ~UiAtlas();
    UiAtlas(const UiAtlas&) = delete;
    UiAtlas& operator=(const UiAtlas&) = delete;

    // Made on first use.
    GLuint texture();
    // Texture coordinates of the solid white corner.
    engine::Rect solid() const;
    // Maps `uv` (0..1 over the picture) into the atlas. False when `t` is not in it and
    // can't be put there; the picture is then drawn from its own texture.
    bool map(const engine::Texture& t, const engine::Rect& uv, engine::Rect& out);

  private:
    struct Slot {
        int x = 0, y = 0, w = 0, h = 0;  // the picture itself, inside its repeated edge
        uint32_t version = 0;
        bool ok = false;
    };
    void create();
    void upload(const engine::Texture& t, const Slot& s);

    GLuint tex_ = 0;
    ShelfPacker packer_{kSize};
    std::unordered_map<const engine::Texture*, Slot> slots_;
};

}  // namespace platform
