/*
 * Checks a text entry field by injecting characters and pointer presses and comparing its stored
 * text, the text shown by its child, and the events it raises. The fixture builds a field with
 * separate text and placeholder children, and copies event payloads into vectors so that a test
 * can compare a whole history. Text only lands in a focused field, so a test presses at {300, 300}
 * before the typing it wants kept. The caret test also runs engine frames and inspects the draw
 * list.
 */
#include <gtest/gtest.h>

#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "ui_fixture.h"

using namespace portolan;
using namespace portolan::testing;

class InputFieldTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Canvas* canvas = MakeCanvas();
        // Centred at {300, 300}, the box covers x 150..450 and y 275..325, so a press at {900,
        // 600} is well outside it.
        GameObject* go = Box("NameField", *canvas, {300, 300}, {300, 50});
        go->AddComponent<Image>();
        field = go->AddComponent<InputField>();
        GameObject* textGo = CreateUiObject("Text", *go);
        RectTransform::Of(*textGo).SetStretch(5, 5, 5, 5);
        text = textGo->AddComponent<Text>();
        GameObject* placeholderGo = CreateUiObject("Placeholder", *go);
        RectTransform::Of(*placeholderGo).SetStretch(5, 5, 5, 5);
        placeholder = placeholderGo->AddComponent<Text>();
        placeholder->SetText("WRITE");
        field->SetTextComponent(text);
        field->SetPlaceholder(placeholder);
        field->onValueChanged.Subscribe([this](const std::string& s) { changes.push_back(s); });
        field->onSubmit.Subscribe([this](const std::string& s) { submitted.push_back(s); });
        field->onEndEdit.Subscribe([this](const std::string& s) { ended.push_back(s); });
    }

    InputField* field = nullptr;
    Text* text = nullptr;
    Text* placeholder = nullptr;
    // One entry per event in the order fired, so a test sees repeated or missing events as well as
    // wrong values.
    std::vector<std::string> changes, submitted, ended;
};

TEST_F(InputFieldTest, TypingNeedsFocusAndBackspaceRemovesWholeCharacters) {
    ui.InjectText("ignored");
    EXPECT_EQ(field->text(), "");
    Tap(-1, {300, 300});
    ASSERT_TRUE(field->isFocused());
    ui.InjectText("Ab\xC3\xA9");
    ui.InjectText("\xE8\x88\xB9"); // 船
    EXPECT_EQ(field->text(), "Ab\xC3\xA9\xE8\x88\xB9");
    EXPECT_EQ(text->text(), field->text());
    EXPECT_FALSE(placeholder->enabled());
    // Two backspaces take away five bytes, three for the last character and two for the one before
    // it.
    ui.InjectText("\b\b");
    EXPECT_EQ(field->text(), "Ab");
    // Only two characters are left for four backspaces. The surplus ones raise no change event,
    // which is why the list below ends in a single empty string.
    ui.InjectText("\b\b\b\b");
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(placeholder->enabled());
    // Characters count one by one even when a single call injects several, giving four entries for
    // typing and four for deleting. The text sent before the focus leaves no entry.
    EXPECT_EQ(changes, (std::vector<std::string>{"A", "Ab", "Ab\xC3\xA9", "Ab\xC3\xA9\xE8\x88\xB9", "Ab\xC3\xA9", "Ab",
                                                 "A", ""}));
    // Typed markup is shown as typed, and control characters are dropped.
    ui.InjectText("<color=#FF0000>\t");
    EXPECT_EQ(field->text(), "<color=#FF0000>");
    EXPECT_FALSE(text->supportRichText);
}

TEST_F(InputFieldTest, TheCharacterLimitCountsCharactersNotBytes) {
    field->characterLimit = 4;
    Tap(-1, {300, 300});
    // The literal is split because a hex escape takes in as many hex digits as follow it, and "ab"
    // would be read as part of \xAD. The whole text is six characters in ten bytes; the limit of 4
    // keeps eight bytes.
    ui.InjectText("\xE4\xB8\xAD\xE4\xB8\xAD"
                  "ab"
                  "cd");
    EXPECT_EQ(field->text(), "\xE4\xB8\xAD\xE4\xB8\xAD"
                             "ab");
    // Setting the text from code obeys the same limit: the value is cut to its first four
    // characters, not refused.
    field->SetText("toolongname");
    EXPECT_EQ(field->text(), "tool");
}

TEST_F(InputFieldTest, AMaskedFieldShowsOneMarkPerCharacterAndKeepsTheText) {
    field->maskText = true;
    Tap(-1, {300, 300});
    ui.InjectText("pa\xC3\xA9\xE8\x88\xB9");
    EXPECT_EQ(field->text(), "pa\xC3\xA9\xE8\x88\xB9");
    // Four characters in seven bytes give four marks, so the mask is not built from the byte
    // length.
    EXPECT_EQ(text->text(), "****");
    ui.InjectText("\b");
    EXPECT_EQ(text->text(), "***");
}

TEST_F(InputFieldTest, ReturnSubmitsEscapeRestoresAndAPressElsewhereEndsTheEdit) {
    Tap(-1, {300, 300});
    // The newline acts as Return in the middle of the injected text: it submits, ends the edit and
    // drops the focus before "more" arrives.
    ui.InjectText("SEA\nmore");
    EXPECT_EQ(field->text(), "SEA") << "text after Return is not typed into the closed field";
    EXPECT_EQ(submitted, (std::vector<std::string>{"SEA"}));
    EXPECT_EQ(ended, (std::vector<std::string>{"SEA"}));
    EXPECT_FALSE(field->isFocused());

    Tap(4, {300, 300});
    // Escape brings back the text held when this edit began, so "SEA" remains and not "SEAWAVE".
    ui.InjectText("WAVE\x1b");
    EXPECT_EQ(field->text(), "SEA");
    EXPECT_EQ(ended.back(), "SEA");

    Tap(-1, {300, 300});
    ui.InjectText("!");
    // The press alone ends the edit, without a release. It keeps the typed text but does not count
    // as a submit.
    ui.PointerDown(-1, {900, 600});
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended.back(), "SEA!");
    EXPECT_EQ(submitted.size(), 1u);

    field->SetInteractable(false);
    Tap(-1, {300, 300});
    EXPECT_FALSE(field->isFocused());
}

TEST_F(InputFieldTest, TheCaretBlinksInUnscaledTime) {
    // RunFrame updates the UI only once it is registered as a system.
    Engine::AddSystem(&ui);
    field->caretBlinkRate = 1; // on for half a second, off for half a second
    Time::SetTimeScale(0);
    Tap(-1, {300, 300});
    EXPECT_TRUE(field->caretVisible());
    // Times count from the press: 0.3 s is in the lit half, 0.6 s in the dark half, and 1.1 s is
    // 0.1 s into the next period.
    Engine::RunFrame(0.3f);
    EXPECT_TRUE(field->caretVisible());
    Engine::RunFrame(0.3f);
    EXPECT_FALSE(field->caretVisible());
    Engine::RunFrame(0.5f);
    EXPECT_TRUE(field->caretVisible());
    // The caret is drawn after the text while visible.
    ui.InjectText("AB");
    DrawList2D list;
    ui.BuildOverlay(list, 1280, 720);
    ASSERT_FALSE(list.commands.empty());
    const auto& last = list.commands.back();
    EXPECT_FALSE(last.alphaTexture);
    // Six indices are the two triangles of one untextured quad.
    EXPECT_EQ(last.indexCount, 6u);
    float caretX = list.vertices[list.indices[last.firstIndex]].position.x;
    // The right edge of the text is the largest x among the vertices drawn with an alpha texture.
    // The caret has to start within a few pixels of it.
    float textRight = 0;
    for (const auto& cmd : list.commands)
        if (cmd.alphaTexture)
            for (uint32_t i = cmd.firstIndex; i < cmd.firstIndex + cmd.indexCount; ++i)
                textRight = std::max(textRight, list.vertices[list.indices[i]].position.x);
    EXPECT_GT(caretX, textRight - 1);
    EXPECT_LT(caretX, textRight + 6);
}
