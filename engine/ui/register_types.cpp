/*
 * Registers the UI component types under the names given here, in a single call that takes the
 * registry to fill.
 */
#include "engine/setup.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/pad_shortcut.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/touch_controls.h"

namespace engine {

// A new UI component needs its own line here. LayoutGroup has none because it is abstract; its
// fields are described by the vertical and grid groups. PadNavigation has none because it is a
// Subsystem, not a component. Image, RawImage and Text also pass Graphic, the type that fields
// such as InputField's placeholder refer to.
void registerUiTypes(Registry& registry) {
    registerType<Canvas>(registry, "Canvas");
    registerType<RectTransform>(registry, "RectTransform");
    registerType<Graphic>(registry, "Graphic");
    registerType<Image, Graphic>(registry, "Image");
    registerType<RawImage, Graphic>(registry, "RawImage");
    registerType<Text, Graphic>(registry, "Text");
    registerType<Button>(registry, "Button");
    registerType<InputField>(registry, "InputField");
    registerType<ScrollRect>(registry, "ScrollRect");
    registerType<VerticalLayoutGroup>(registry, "VerticalLayoutGroup");
    registerType<GridLayoutGroup>(registry, "GridLayoutGroup");
    registerType<TouchStick>(registry, "TouchStick");
    registerType<TouchLookArea>(registry, "TouchLookArea");
    registerType<TouchAxisButton>(registry, "TouchAxisButton");
    registerType<DrivingControls>(registry, "DrivingControls");
    registerType<PadShortcut>(registry, "PadShortcut");
}

}  // namespace engine
