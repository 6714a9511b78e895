// Input fields: UTF-8 text, a character limit in characters, the keyboard only while the
// field has it, the label and the placeholder.
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "tests/platform/fixture.h"

using namespace platform_tests;

TEST(Utf8, CountsCutsAndCleansByCharacter) {
    struct Case {
        std::string text;
        size_t length;
        size_t keep;
        std::string prefix;
    };
    const Case cases[] = {
        {"abc", 3, 2, "ab"}, {"Zoë", 3, 3, "Zoë"},
        {"ÄÖÜ", 3, 2, "ÄÖ"}, {"日本語テキスト", 7, 3, "日本語"},
        {"a😀b", 3, 2, "a😀"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(engine::utf8Length(c.text), c.length);
        EXPECT_EQ(engine::utf8Prefix(c.text, c.keep), c.prefix);
    }
    std::string s = "né😀";
    engine::utf8PopBack(s);
    EXPECT_EQ(s, "né");
    engine::utf8PopBack(s);
    EXPECT_EQ(s, "n");
    // Broken bytes (a cut sequence, a lone continuation, an overlong form) are dropped.
    EXPECT_EQ(engine::utf8Sanitize("ok\xC3"
                                   "x\x80y\xC0\xAFz"),
              "okxyz");
}

namespace {

struct Field : ::testing::Test {
    EngineWorld w;
    engine::InputField* field = nullptr;
    engine::Input* in = nullptr;
    void SetUp() override {
        ASSERT_TRUE(w.scene(canvas(
            "C", box("Name", 0, 0, 400, 60,
                     R"({"type": "Image"}, {"type": "InputField", "characterLimit": 5,
                         "textComponent": "C/Name/Text", "placeholder": "C/Name/Hint"})",
                     box("Text", 0, 0, 380, 50, R"({"type": "Text"})") + "," +
                         box("Hint", 0, 0, 380, 50, R"({"type": "Text", "text": "Your name"})")) +
                     "," + box("Elsewhere", 0, 250, 100, 100, R"({"type": "Image"})"))));
        field = w.get<engine::InputField>("C/Name");
        in = w.world().get<engine::Input>();
        w.frames(1);
    }
    const std::string& label() { return w.get<engine::Text>("C/Name/Text")->text; }
    bool hintShown() { return w.get<engine::Text>("C/Name/Hint")->enabled(); }
};

}  // namespace

TEST_F(Field, TakesTheKeyboardWhenTappedAndTypesUtf8UpToTheLimit) {
    in->addText("x");
    w.frames(1);
    EXPECT_EQ(field->text(), "");  // not focused: typing goes nowhere
    EXPECT_TRUE(hintShown());

    auto* es = w.world().get<engine::EventSystem>();
    EXPECT_EQ(es->tap({640, 360}), "C/Name");
    EXPECT_TRUE(es->wantsTextInput());
    in->addText("Zoë ");
    w.frames(1);
    in->addText("日本語");
    w.frames(1);
    EXPECT_EQ(field->text(), "Zoë 日");  // five characters, not five bytes
    EXPECT_EQ(label(), "Zoë 日");
    EXPECT_FALSE(hintShown());

    in->setKey(engine::Key::Backspace, true);
    w.frames(1);
    in->setKey(engine::Key::Backspace, false);
    w.frames(1);
    EXPECT_EQ(field->text(), "Zoë ");

    // A tap elsewhere ends the entry; the keyboard goes away and typing stops.
    int ended = 0;
    field->onEndEdit.addListener([&] { ++ended; });
    es->tap({640, 110});
    EXPECT_FALSE(es->wantsTextInput());
    EXPECT_EQ(ended, 1);
    in->addText("more");
    w.frames(1);
    EXPECT_EQ(field->text(), "Zoë ");
}

TEST_F(Field, EnterEndsTheEntryAndSetTextKeepsTheLimit) {
    field->activate();
    in->setKey(engine::Key::Enter, true);
    w.frames(1);
    EXPECT_FALSE(field->isFocused());
    field->setText("Alexandra");
    EXPECT_EQ(field->text(), "Alexa");
    field->setText("");
    EXPECT_TRUE(hintShown());
    // A pasted newline is not part of a one-line entry.
    field->typeText("a\nb");
    EXPECT_EQ(field->text(), "ab");
}
