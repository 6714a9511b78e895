#pragma once
// A canvas: the root of a piece of screen UI. Its children with RectTransforms are laid out
// against a reference resolution (1280x720) and scaled to the window. Switching the canvas
// off (enabled = false) hides everything under it and it takes no touches, while its
// objects stay active. Canvases draw in `sortingOrder` (higher on top; equal orders in
// hierarchy order). A canvas inside another one draws in its parent's place, and its own
// enabled flag hides its part.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/type_builder.h"
#include "engine/render/named_enum.h"

namespace engine {

// How a canvas scales to a window of another shape than its reference:
//  - expand: the whole reference rectangle fits, and the canvas grows along the window's
//    longer side, so a layout made for the reference stays inside any window (a landscape
//    layout in a tall phone window keeps its panels whole, at a smaller scale);
//  - matchWidthOrHeight: scales with the width, the height or a mix of both
//    (`matchWidthOrHeight`), so parts may fall outside a window of another shape.
enum class ScreenMatchMode { Expand, MatchWidthOrHeight };

template <>
struct EnumNames<ScreenMatchMode> {
    static constexpr std::pair<ScreenMatchMode, const char*> values[] = {
        {ScreenMatchMode::Expand, "expand"},
        {ScreenMatchMode::MatchWidthOrHeight, "matchWidthOrHeight"}};
};
template <>
struct Codec<ScreenMatchMode> : NamedEnumCodec<ScreenMatchMode> {};

class Canvas : public Component {
  public:
    int sortingOrder = 0;
    Vec2 referenceResolution{1280, 720};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::Expand;
    // 0 scales with the window's width, 1 with its height, between mixes them.
    float matchWidthOrHeight = 0.5f;

    // Pixels per reference unit for a screen of that size.
    float scaleFactor(Vec2 screen) const;
    bool isRootCanvas() const;

    void onEnable() override;
    void onDisable() override;

    static void describe(TypeBuilder<Canvas>& t);
};

}  // namespace engine
