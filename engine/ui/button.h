#pragma once
// Buttons and the states they show. A Selectable tints its target graphic by state:
// normal, highlighted (the mouse is over it), pressed (a pointer is down on it) and
// disabled (not interactable). A Button runs onClick when a pointer that went down on it
// comes up over it while it is interactable.
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/type_builder.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer.h"
#include "engine/ui/ui_event.h"

namespace engine {

struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    static void describe(RecordBuilder<ColorBlock>& b) {
        b.field("normalColor", &ColorBlock::normalColor)
            .field("highlightedColor", &ColorBlock::highlightedColor)
            .field("pressedColor", &ColorBlock::pressedColor)
            .field("disabledColor", &ColorBlock::disabledColor);
    }
};

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

class Selectable : public Component, public PointerHandler {
  public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;  // none: the Graphic on this object, if any
    ColorBlock colors;

    bool isInteractable() const { return interactable && isActiveAndEnabled(); }
    SelectionState state() const;
    Graphic* graphic() const;

    bool onPointerDown(const PointerEvent&) override;
    void onPointerUp(const PointerEvent&, bool over) override;
    void setHovered(bool on) { hovered_ = on; }

    void update(float dt) override;
    void onDisable() override;

  protected:
    bool pressed_ = false;
    bool hovered_ = false;
};

class Button : public Selectable {
  public:
    UiEvent onClick;

    // Runs the click as a tap would (only when interactable).
    bool click();

    void onPointerUp(const PointerEvent& e, bool over) override;

    static void describe(TypeBuilder<Button>& t);
};

// The fields every selectable control authors.
template <class T>
void describeSelectable(TypeBuilder<T>& t) {
    t.field("interactable", &Selectable::interactable)
        .field("targetGraphic", &Selectable::targetGraphic)
        .field("colors", &Selectable::colors);
}

}  // namespace engine
