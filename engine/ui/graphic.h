#pragma once
// What the UI draws: images (a sprite or a plain colour, with fill), raw images (any
// texture, the minimap's picture) and text labels. Each has a colour (a tint for
// pictures), an enabled flag, and takes touches when `raycastTarget` is set (a fully
// transparent image still does: it is how panels block what lies under them).
#include <string>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/type_builder.h"
#include "engine/render/named_enum.h"
#include "engine/render/rect.h"
#include "engine/render/texture.h"
#include "engine/ui/padding.h"

namespace engine {

class Graphic : public Component {
  public:
    Color color = Color::white();
    bool raycastTarget = true;

    // The colour drawn: `color` times the tint of the button state (when a button uses
    // this graphic).
    Color drawColor() const;
    void setStateTint(Color tint) { stateTint_ = tint; }
    Color stateTint() const { return stateTint_; }

    virtual bool isText() const = 0;

    static void describe(TypeBuilder<Graphic>& t);

  private:
    Color stateTint_ = Color::white();
};

enum class ImageType { Simple, Filled, Sliced };
enum class FillMethod { Horizontal, Vertical, Radial };

template <>
struct EnumNames<ImageType> {
    static constexpr std::pair<ImageType, const char*> values[] = {{ImageType::Simple, "simple"},
                                                                   {ImageType::Filled, "filled"},
                                                                   {ImageType::Sliced, "sliced"}};
};
template <>
struct Codec<ImageType> : NamedEnumCodec<ImageType> {};
template <>
struct EnumNames<FillMethod> {
    static constexpr std::pair<FillMethod, const char*> values[] = {
        {FillMethod::Horizontal, "horizontal"},
        {FillMethod::Vertical, "vertical"},
        {FillMethod::Radial, "radial"}};
};
template <>
struct Codec<FillMethod> : NamedEnumCodec<FillMethod> {};

class Image : public Graphic {
  public:
    AssetRef<Sprite> sprite;             // none: a plain rectangle of `color`
    ImageType type = ImageType::Simple;  // authored as "imageType"
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1;  // 0..1, used when type is "filled"
    // Horizontal: 0 fills from the left, 1 from the right. Vertical: 0 from the bottom,
    // 1 from the top. Radial: 0 starts at the bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;
    // Fills the whole rectangle at the sprite's own aspect, cutting off what overflows on
    // the longer side (a background that must not look stretched in any window).
    bool cropToFill = false;
    // Sliced: the corners of the sprite (this many sprite pixels in from each edge) keep
    // their size, the edges stretch along, the middle fills the rest: rounded buttons and
    // panels of any size from one small picture.
    Padding border;

    bool isText() const override { return false; }
    static void describe(TypeBuilder<Image>& t);
};

class RawImage : public Graphic {
  public:
    AssetRef<Texture> texture;  // none: a plain rectangle of `color`
    Rect uvRect{0, 0, 1, 1};

    bool isText() const override { return false; }
    static void describe(TypeBuilder<RawImage>& t);
};

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
template <>
struct EnumNames<TextAnchor> {
    static constexpr std::pair<TextAnchor, const char*> values[] = {
        {TextAnchor::UpperLeft, "upperLeft"},       {TextAnchor::UpperCenter, "upperCenter"},
        {TextAnchor::UpperRight, "upperRight"},     {TextAnchor::MiddleLeft, "middleLeft"},
        {TextAnchor::MiddleCenter, "middleCenter"}, {TextAnchor::MiddleRight, "middleRight"},
        {TextAnchor::LowerLeft, "lowerLeft"},       {TextAnchor::LowerCenter, "lowerCenter"},
        {TextAnchor::LowerRight, "lowerRight"}};
};
template <>
struct Codec<TextAnchor> : NamedEnumCodec<TextAnchor> {};

// A text label. `text` is UTF-8; `fontSize` is in reference units (pixels at 1280x720).
// Lines wrap at the rectangle's width when `wrap` is set; "\n" always breaks.
class Text : public Graphic {
  public:
    std::string text;
    int fontSize = 24;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    float lineSpacing = 1;
    bool bold = false;  // drawn with a slight double stroke
    // A one-line label whose text is too wide for its rectangle is drawn smaller until it
    // fits (down to half its size, then cut with "..."), instead of running past its edge.
    bool bestFit = false;

    bool isText() const override { return true; }

    static void describe(TypeBuilder<Text>& t);
};

}  // namespace engine
