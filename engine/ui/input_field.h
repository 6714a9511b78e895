#pragma once
// A one-line text entry. Tapping it gives it the keyboard (the window starts SDL text
// input); typed text is UTF-8 and `characterLimit` counts characters, not bytes (0: no
// limit). Backspace removes the last character, Enter or a tap elsewhere ends the entry.
// The typed text shows in `textComponent`; `placeholder` shows while the text is empty.
#include <string>

#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"

namespace engine {

class InputField : public Selectable {
  public:
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    int characterLimit = 0;
    // Shows how much of the limit is used ("7/20"), in the full colour at the limit.
    Ref<Text> counter;
    Color counterColor{0.55f, 0.43f, 0.39f, 1};
    Color counterFullColor{0.9f, 0.22f, 0.21f, 1};
    UiEvent onValueChanged;
    UiEvent onEndEdit;

    const std::string& text() const { return text_; }
    // Replaces the text (cut to the limit), as code or a scene sets it.
    void setText(const std::string& utf8);
    // Adds typed text at the end, as the keyboard does; stops at the limit.
    void typeText(const std::string& utf8);
    void backspace();

    bool isFocused() const { return focused_; }
    void activate();    // takes the keyboard
    void deactivate();  // ends the entry (runs onEndEdit)

    void onPointerUp(const PointerEvent& e, bool over) override;
    void awake() override;
    void update(float dt) override;
    void onDisable() override;

    static void describe(TypeBuilder<InputField>& t);

  private:
    // Names the field in log lines about its events' calls.
    std::string eventOwner() const;
    // The text changed: the label and placeholder follow, then onValueChanged runs.
    void changed();
    void refresh();
    std::string text_;
    bool focused_ = false;
};

// Characters (code points) in UTF-8 text; invalid bytes count one each.
size_t utf8Length(const std::string& s);
// The first `count` characters.
std::string utf8Prefix(const std::string& s, size_t count);
// Removes the last character.
void utf8PopBack(std::string& s);
// Keeps only well-formed UTF-8 (invalid bytes dropped).
std::string utf8Sanitize(const std::string& s);

}  // namespace engine
