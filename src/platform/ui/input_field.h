#pragma once
#include <string>

#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/math/color.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

namespace portolan {

/// One-line text entry. A click focuses it; while focused it takes the text typed each frame
/// (Input::InputString, or UiSystem::InjectText in tests), Backspace removes the last character,
/// Return submits, Escape restores the text it had when focused. A press anywhere else ends the edit.
/// The caret blinks in unscaled time, so it keeps blinking while the game is paused.
class InputField : public Selectable {
public:
    /// Maximum number of characters (code points); 0 for none.
    int characterLimit = 0;
    /// Caret blinks per second.
    float caretBlinkRate = 0.85f;
    float caretWidth = 2.0f;
    Color caretColor{0.2f, 0.2f, 0.2f, 1};
    bool readOnly = false;
    /// Shows one `maskCharacter` per typed character instead of the text (passwords).
    bool maskText = false;
    std::string maskCharacter = "*";

    Event<const std::string&> onValueChanged;
    /// Raised when editing ends, for any reason, with the final text.
    Event<const std::string&> onEndEdit;
    /// Raised on Return, before onEndEdit.
    Event<const std::string&> onSubmit;

    const std::string& text() const { return text_; }
    /// Sets the text (cut to the character limit), raising onValueChanged when it changes.
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);

    Text* textComponent() const { return textComponent_.Get(); }
    /// The Text showing the value; its rich text is switched off so typed markup shows as typed.
    void SetTextComponent(Text* text);
    Graphic* placeholder() const { return placeholder_.Get(); }
    /// Shown while the text is empty.
    void SetPlaceholder(Graphic* graphic);

    bool isFocused() const;
    void ActivateInputField();
    void DeactivateInputField();
    /// The field that has the keyboard focus, if any.
    static InputField* Focused();

    /// Applies typed text: '\b' deletes, '\n' or '\r' submits, 0x1B cancels, other control
    /// characters are ignored.
    void ProcessTyped(const std::string& typed);
    void Backspace();
    void Submit();
    void Cancel();
    /// Advances the caret blink by unscaled time.
    void UpdateCaret(float unscaledDeltaTime);
    bool caretVisible() const;

    uint32_t PointerKinds() const override { return Press | Hover; }
    void OnPointerClick(const PointerEvent& e) override;

    void OnDisable() override;
    void OnDestroy() override;

private:
    void Refresh();
    void EndEdit();
    std::string Limited(std::string text) const;

    std::string text_;
    std::string textAtFocus_;
    Ref<Text> textComponent_;
    Ref<Graphic> placeholder_;
    Ref<Graphic> caret_;
    float blinkTime_ = 0;
};

} // namespace portolan
