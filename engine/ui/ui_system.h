#pragma once
// The UI subsystem: lays out every shown canvas against the screen, builds the list of
// things to draw (backend-neutral; the window's renderer draws it, headless runs never
// build it), and finds the topmost control under a screen point.
//
// Draw and hit order: canvases by sortingOrder (then hierarchy order), inside a canvas
// depth first in child order, later on top. A disabled canvas, an inactive object or a
// switched-off graphic draws nothing and takes no touches; a ScrollRect clips its part.
#include <vector>

#include "engine/core/world.h"
#include "engine/render/rect.h"
#include "engine/render/texture.h"

namespace engine {

class Canvas;
class Graphic;
class Text;
class RectTransform;
class PointerHandler;

struct UiDrawItem {
    enum class Kind { Quad, RadialFill, Text };
    Kind kind = Kind::Quad;
    Rect rect;            // window pixels, top-left origin
    Rect uv{0, 0, 1, 1};  // texture coordinates (top-left origin)
    Color color;
    const Texture* texture = nullptr;  // null: plain colour
    bool clipped = false;
    Rect clip;
    // Radial fills
    float fill = 1;
    int fillOrigin = 0;
    bool clockwise = true;
    // Text
    const Text* text = nullptr;
    bool caret = false;    // the text of the input field being typed into, caret showing
    float pixelScale = 1;  // pixels per reference unit (font size scale)
};

struct UiHit {
    GameObject* graphic = nullptr;  // the topmost graphic under the point
    Component* handler = nullptr;   // the component that takes the pointer, if any
    PointerHandler* pointer = nullptr;
};

class UiSystem : public Subsystem {
  public:
    explicit UiSystem(World& world);

    // Lays out every shown canvas for the current screen size. Building the draw list and
    // every hit test do this first, so a window lays out as it draws each frame and a
    // headless run only when something asks.
    void layout();
    const std::vector<UiDrawItem>& buildDrawList();
    const std::vector<UiDrawItem>& drawList() const { return draw_; }
    UiHit raycast(Vec2 screenPoint);
    // Canvases switched on, in draw order (roots only).
    std::vector<Canvas*> rootCanvases() const;

    void add(Canvas& c);
    void remove(Canvas& c);

    Vec2 screenSize() const;

  private:
    // The game controller's focus, drawn last (over every canvas).
    void addFocusRing();
    struct Clip {
        bool on = false;
        Rect rect;
    };
    struct Affine {
        float sx = 1, sy = 1, tx = 0, ty = 0;  // p' = s*p + t
        Vec2 apply(Vec2 p) const { return {p.x * sx + tx, p.y * sy + ty}; }
    };
    // Lays out and returns the root canvases, in draw order.
    std::vector<Canvas*> layoutRoots();
    void layoutObject(GameObject& o, const Rect& parent, const Affine& xf, float scale,
                      float canvasHeight, const Rect* forced, bool isRoot = false);
    void visit(GameObject& o, Clip clip, bool collectDraw);
    void emitGraphic(Graphic& g, RectTransform& rt, const Clip& clip);
    void emitSliced(UiDrawItem item, const class Image& img, float pixelScale);

    World& world_;
    std::vector<Canvas*> canvases_;
    std::vector<UiDrawItem> draw_;
    struct Target {
        Graphic* graphic;
        Rect rect;
        Clip clip;
    };
    std::vector<Target> targets_;
};

// Installs the UI and event subsystems.
void installUi(World& world);

}  // namespace engine
