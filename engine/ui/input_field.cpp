/*
 * Edits a one-line UTF-8 string and mirrors it into a label, a placeholder and a counter. Changes
 * to the text after awake() end in changed(), which refreshes those graphics before onValueChanged
 * runs, so listeners see them up to date. Keyboard input is read in update() while focused_ is
 * set, and activate() and deactivate() keep that flag in step with the event system's focus.
 */
#include "engine/ui/input_field.h"

#include "engine/core/game_object.h"
#include "engine/core/utf8.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/event_system.h"

namespace engine {

namespace {

// Length of the UTF-8 sequence starting at s[i], or 0 when it is not well formed.
size_t sequenceLength(const std::string& s, size_t i) {
    return decodeUtf8At(s, i).length;
}

}  // namespace

size_t utf8Length(const std::string& s) {
    size_t count = 0;
    for (size_t i = 0; i < s.size(); ++count) {
        size_t n = sequenceLength(s, i);
        // A malformed byte counts as one character, which also guarantees that the loop moves on.
        i += n ? n : 1;
    }
    return count;
}

std::string utf8Prefix(const std::string& s, size_t count) {
    size_t i = 0;
    // The cut falls between whole sequences, and a count past the end gives the whole string.
    for (size_t k = 0; k < count && i < s.size(); ++k) {
        size_t n = sequenceLength(s, i);
        i += n ? n : 1;
    }
    return s.substr(0, i);
}

void utf8PopBack(std::string& s) {
    if (s.empty()) return;
    size_t i = s.size() - 1;
    // Steps back over continuation bytes, at most three. For "a€" (4 bytes) i goes from 3 to 1,
    // where a 3-byte sequence fills the rest and is erased whole.
    while (i > 0 && (static_cast<unsigned char>(s[i]) >> 6) == 0x2 && s.size() - i < 4)
        --i;
    if (sequenceLength(s, i) == s.size() - i)
        s.erase(i);
    else
        s.pop_back();
}

std::string utf8Sanitize(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size();) {
        size_t n = sequenceLength(s, i);
        // Malformed bytes are dropped one by one and the text around them is kept.
        if (n) out.append(s, i, n);
        i += n ? n : 1;
    }
    return out;
}

void InputField::setText(const std::string& utf8) {
    std::string clean = utf8Sanitize(utf8);
    if (characterLimit > 0) clean = utf8Prefix(clean, static_cast<size_t>(characterLimit));
    // Setting the same text raises no event, so a listener that writes the value back does not
    // loop.
    if (clean == text_) return;
    text_ = std::move(clean);
    changed();
}

void InputField::typeText(const std::string& utf8) {
    std::string clean = utf8Sanitize(utf8);
    // Control characters (a pasted newline) are not part of a one-line entry.
    std::erase_if(clean, [](char c) { return static_cast<unsigned char>(c) < 0x20; });
    if (clean.empty()) return;
    std::string next = text_ + clean;
    // The limit applies to the joined text: with limit 5, "abc" plus "defg" becomes "abcde". A
    // full field comes out unchanged and returns below without an event.
    if (characterLimit > 0) next = utf8Prefix(next, static_cast<size_t>(characterLimit));
    if (next == text_) return;
    text_ = std::move(next);
    changed();
}

void InputField::backspace() {
    if (text_.empty()) return;
    utf8PopBack(text_);
    changed();
}

void InputField::activate() {
    if (!isInteractable()) return;
    // This ends the previous field's entry, so its onEndEdit runs before this field counts as
    // focused.
    if (auto* es = world().get<EventSystem>()) es->setFocus(this);
    focused_ = true;
}

void InputField::deactivate() {
    if (!focused_) return;
    // Cleared first, because setFocus(nullptr) calls back into deactivate(), which must then
    // return at once or onEndEdit would run twice.
    focused_ = false;
    if (auto* es = world().get<EventSystem>(); es && es->focusedField() == this)
        es->setFocus(nullptr);
    onEndEdit.invoke(world(), eventOwner());
}

void InputField::onPointerUp(const PointerEvent& e, bool over) {
    // Read before the base class clears it.
    bool was = pressed_;
    Selectable::onPointerUp(e, over);
    if (was && over) activate();
}

std::string InputField::eventOwner() const {
    return "InputField '" + gameObject().path() + "'";
}

void InputField::changed() {
    refresh();
    onValueChanged.invoke(world(), eventOwner());
}

// Raises no event, so awake() can use it to show the starting text. Unset references are skipped,
// and without a limit the counter is left alone.
void InputField::refresh() {
    if (Text* t = textComponent.get()) t->text = text_;
    if (Graphic* p = placeholder.get()) p->setEnabled(text_.empty());
    if (Text* c = counter.get(); c && characterLimit > 0) {
        size_t n = utf8Length(text_);
        c->text = std::to_string(n) + "/" + std::to_string(characterLimit);
        // At the limit the count turns to the warning colour: more typing does nothing.
        c->color = n >= static_cast<size_t>(characterLimit) ? counterFullColor : counterColor;
    }
}

void InputField::awake() {
    // A scene may author the starting text on the label itself.
    if (text_.empty())
        if (Text* t = textComponent.get()) text_ = utf8Sanitize(t->text);
    refresh();
}

void InputField::update(float dt) {
    Selectable::update(dt);
    if (!focused_) return;
    auto* in = world().get<Input>();
    if (!in) return;
    // Text is taken before the keys, so characters arriving in the same frame as Enter still get
    // in.
    if (!in->text().empty()) typeText(in->text());
    if (in->keyDown(Key::Backspace)) backspace();
    if (in->keyDown(Key::Enter) || in->keyDown(Key::Escape)) deactivate();
}

void InputField::onDisable() {
    Selectable::onDisable();
    // Switching off a focused field ends its entry and raises onEndEdit.
    deactivate();
}

void InputField::describe(TypeBuilder<InputField>& t) {
    describeSelectable(t);
    // The text is bound through setText, so authored values are cleaned and limited too.
    t.field("textComponent", &InputField::textComponent)
        .field("placeholder", &InputField::placeholder)
        .field("characterLimit", &InputField::characterLimit)
        .field("counter", &InputField::counter)
        .field("counterColor", &InputField::counterColor)
        .field("counterFullColor", &InputField::counterFullColor)
        .field("onValueChanged", &InputField::onValueChanged)
        .field("onEndEdit", &InputField::onEndEdit)
        .property<std::string>("text", &InputField::text, &InputField::setText);
}

}  // namespace engine
