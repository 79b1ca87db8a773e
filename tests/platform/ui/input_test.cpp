/*
 * Runs the UI system on input that it reads itself, frame by frame, instead of on pointer calls
 * made by the test. A test first writes a script of mouse, touch, key and text steps keyed by
 * frame number, then advances frames and checks button events, field text or hover state. The
 * scripted backend feeds the global Input, which the UI system reads as a registered engine
 * system. That backend lives in the fixture, so it has to be detached during teardown.
 */
#include <gtest/gtest.h>

#include "platform/input/input.h"
#include "platform/input/scripted_input.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "ui_fixture.h"

using namespace portolan;
using namespace portolan::testing;

/// The UI system reading the frame's input from a scripted backend, as a headless run does.
class UiInputTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        ui.SetReadInput(true);
        Engine::AddSystem(&ui);
        Input::SetBackend(&script);
        Input::SetScreenSize(1280, 720);
    }
    void TearDown() override {
        // Input holds a pointer to the script member, so it is cleared before the fixture and that
        // member are destroyed.
        Input::SetBackend(nullptr);
        UiTest::TearDown();
    }
    ScriptedInput script;
};

TEST_F(UiInputTest, MouseAndTouchesReachButtonsWithTheirPointerIds) {
    Input::SetMouseAsTouch(false);
    Canvas* canvas = MakeCanvas();
    Button* left = MakeButton("TurnLeft", *canvas, {100, 100});
    Button* right = MakeButton("TurnRight", *canvas, {300, 100});
    ButtonLog log;
    log.Attach(*left, "L.");
    log.Attach(*right, "R.");

    script.At(0).MouseMove({100, 100}).MouseDown();
    script.At(1).MouseUp();
    // Two fingers: the first on the left button, the second on the right one, lifted in turn.
    script.At(3).TouchBegin(0, {100, 100});
    script.At(4).TouchBegin(1, {300, 100});
    // Finger 1 lifts first, so the right button's click comes before the left button's up in the
    // expected list.
    script.At(5).TouchEnd(1);
    script.At(6).TouchEnd(0);
    Frames(1);
    EXPECT_EQ(log.events, (std::vector<std::string>{"L.down:-1"})) << "the press is seen in the frame it happened";
    // The first call ran frame 0; these seven run past the last scripted step at frame 6.
    Frames(7);
    EXPECT_EQ(log.events, (std::vector<std::string>{"L.down:-1", "L.up:-1", "L.click:-1", "L.down:0", "R.down:1",
                                                    "R.up:1", "R.click:1", "L.up:0", "L.click:0"}));
}

TEST_F(UiInputTest, AMouseStandingInForATouchClicksOnceAsFingerZero) {
    // The mouse now arrives as finger 0. A second set of events under -1 would show in the log, so
    // the exact list also proves that one press is not delivered twice.
    Input::SetMouseAsTouch(true);
    Canvas* canvas = MakeCanvas();
    Button* button = MakeButton("PlayButton", *canvas, {200, 200});
    ButtonLog log;
    log.Attach(*button);
    script.At(0).MouseMove({200, 200}).MouseDown();
    script.At(2).MouseUp();
    Frames(4);
    EXPECT_EQ(log.events, (std::vector<std::string>{"down:0", "up:0", "click:0"}));
}

TEST_F(UiInputTest, TypedTextAndTheBackspaceKeyEditTheFocusedField) {
    Canvas* canvas = MakeCanvas();
    GameObject* go = Box("NameField", *canvas, {300, 300}, {300, 50});
    go->AddComponent<Image>();
    auto* field = go->AddComponent<InputField>();
    GameObject* textGo = CreateUiObject("Text", *go);
    RectTransform::Of(*textGo).SetStretch();
    field->SetTextComponent(textGo->AddComponent<Text>());
    std::vector<std::string> submitted;
    field->onSubmit.Subscribe([&](const std::string& s) { submitted.push_back(s); });

    Input::SetMouseAsTouch(false);
    script.At(0).MouseMove({300, 300}).MouseDown();
    script.At(1).MouseUp();
    script.At(2).TypeText("Ship");
    // The Backspace key takes the "p" off "Ship". The two-byte character typed a frame later then
    // follows "Shi", and Return submits the result.
    script.At(3).PressKey(KeyCode::Backspace);
    script.At(4).ReleaseKey(KeyCode::Backspace).TypeText("\xC3\xA9");
    script.At(5).PressKey(KeyCode::Return);
    Frames(7);
    EXPECT_EQ(field->text(), "Shi\xC3\xA9");
    EXPECT_EQ(submitted, (std::vector<std::string>{"Shi\xC3\xA9"}));
    EXPECT_FALSE(field->isFocused());
}

TEST_F(UiInputTest, HoverFollowsWhatComesUnderAStillMouse) {
    Input::SetMouseAsTouch(false);
    Canvas* canvas = MakeCanvas();
    Button* button = MakeButton("PlayButton", *canvas, {200, 200});
    script.At(0).MouseMove({200, 200});
    // No button is pressed in this script: the position alone is enough to highlight.
    Frames(2);
    EXPECT_EQ(button->currentState(), Selectable::State::Highlighted);
    // A popup opens over the button while the mouse stays where it is.
    GameObject* popup = CreateUiObject("Popup", *canvas);
    RectTransform::Of(*popup).SetStretch();
    popup->AddComponent<Image>();
    // The script holds no further mouse step, so the change of state must come from testing the
    // resting position again in this frame.
    Frames(1);
    EXPECT_EQ(button->currentState(), Selectable::State::Normal);
}
