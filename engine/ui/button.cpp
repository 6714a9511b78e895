/*
 * Turns pointer presses and hover into a state, and pushes that state's colour into the graphic on
 * update. Clicks from a pointer and direct calls both pass through click(), which checks
 * interactability again at that moment.
 */
#include "engine/ui/button.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace engine {

SelectionState Selectable::state() const {
    // The order is the priority: a disabled control under the mouse shows Disabled, and a press
    // wins over hover.
    if (!interactable) return SelectionState::Disabled;
    if (pressed_) return SelectionState::Pressed;
    if (hovered_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

Graphic* Selectable::graphic() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return gameObject().getComponent<Graphic>();
}

bool Selectable::onPointerDown(const PointerEvent&) {
    // A refusal makes the event system keep no handler for this pointer, so no release follows.
    if (!isInteractable()) return false;
    pressed_ = true;
    return true;
}

void Selectable::onPointerUp(const PointerEvent&, bool) {
    pressed_ = false;
}

void Selectable::update(float) {
    Graphic* g = graphic();
    if (!g) return;
    switch (state()) {
        case SelectionState::Normal:
            g->setStateTint(colors.normalColor);
            break;
        case SelectionState::Highlighted:
            g->setStateTint(colors.highlightedColor);
            break;
        case SelectionState::Pressed:
            g->setStateTint(colors.pressedColor);
            break;
        case SelectionState::Disabled:
            g->setStateTint(colors.disabledColor);
            break;
    }
}

void Selectable::onDisable() {
    // Otherwise a control switched off mid-press would come back looking pressed.
    pressed_ = false;
    hovered_ = false;
}

bool Button::click() {
    if (!isInteractable()) return false;
    onClick.invoke(world(), "Button '" + gameObject().path() + "'");
    return true;
}

void Button::onPointerUp(const PointerEvent& e, bool over) {
    // Saved first, because the base call clears the flag.
    bool wasPressed = pressed_;
    Selectable::onPointerUp(e, over);
    if (wasPressed && over) click();
}

void Button::describe(TypeBuilder<Button>& t) {
    describeSelectable(t);
    t.field("onClick", &Button::onClick);
}

}  // namespace engine
