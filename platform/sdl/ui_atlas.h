#pragma once
// The UI's pictures gathered into one big texture, so a HUD of icons, buttons and panels is
// drawn in a few draws instead of one per picture (a software GL pays for every draw). Each
// picture sits on a shelf with its edge pixels repeated once around it, so smooth sampling
// at its border reads what clamping would. A corner of the atlas is solid white, for plain
// rectangles in the same draws. It starts small and doubles when full (up to kMax), so a
// menu of a few icons doesn't hold a big texture. Pictures too large, render targets and
// whatever no longer fits are drawn from their own textures as before.
#include <algorithm>
#include <unordered_map>
#include <vector>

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
    // A larger square with everything placed so far where it was: the open shelf runs on
    // to the new edge and new shelves go above it.
    void grow(int size) { size_ = std::max(size_, size); }
    int size() const { return size_; }

  private:
    int size_;
    int shelfY_ = 0, shelfH_ = 0, x_ = 0;
};

class UiAtlas {
  public:
    static constexpr int kFirst = 1024;   // side of the texture when first made
    static constexpr int kMax = 2048;     // it doubles up to this when full
    static constexpr int kLargest = 512;  // pictures larger than this each way stay apart
    UiAtlas() = default;
    ~UiAtlas();
    UiAtlas(const UiAtlas&) = delete;
    UiAtlas& operator=(const UiAtlas&) = delete;

    // Made on first use. Changes when the atlas grows: what was drawn from the old one
    // this frame stays valid until endFrame().
    GLuint texture();
    int size() const { return packer_.size(); }
    // After the frame's draws: textures left behind by growing are deleted.
    void endFrame();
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
    bool grow();
    void upload(const engine::Texture& t, const Slot& s);

    GLuint tex_ = 0;
    std::vector<GLuint> retired_;  // outgrown, still named by this frame's batches
    ShelfPacker packer_{kFirst};
    std::unordered_map<const engine::Texture*, Slot> slots_;
};

}  // namespace platform
