/*
 * Keeps keyboard focus and edits text at its end. One shared reference names the focused field, so
 * activating a field first ends the edit in the previous one. Typed characters pass through
 * ProcessTyped to the editing methods, and Refresh then copies the result to the text component
 * and toggles the placeholder. The caret is a separate graphic that asks the field whether to show
 * each time its mesh is built.
 */
#include "platform/ui/input_field.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/utf8.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_mesh_builder.h"

namespace portolan {
namespace {
Ref<InputField>& FocusedRef() {
    static Ref<InputField> focused;
    return focused;
}
} // namespace

/// The blinking bar after the last character, drawn over the field's text in the text's frame.
class InputCaret final : public Graphic {
public:
    InputCaret(InputField* field, Text* text) : field_(field), text_(text) { raycastTarget = false; }
    void Populate(UiMeshBuilder& mesh, const UiRect& rect, float pixelsPerUnit) override {
        InputField* field = field_.Get();
        Text* text = text_.Get();
        if (!field || !text || !field->caretVisible()) return;
        UiRect textRect = text->rectTransform().rect();
        text->EnsureLayout(textRect, pixelsPerUnit);
        // Converts from the text's frame to this one: a caret at x = -20 in a text starting at -50
        // is drawn 30 units right of this rectangle's left edge.
        Vector2 p = text->caretPosition() - textRect.min() + rect.min();
        mesh.Begin(nullptr);
        mesh.Quad({p.x, p.y, field->caretWidth, text->caretHeight()}, {0, 0, 1, 1}, field->caretColor * tint());
    }

private:
    Ref<InputField> field_;
    Ref<Text> text_;
};

InputField* InputField::Focused() {
    return FocusedRef().Get();
}
bool InputField::isFocused() const {
    return FocusedRef().Get() == this;
}

std::string InputField::Limited(std::string text) const {
    if (characterLimit <= 0) return text;
    size_t pos = 0;
    // Steps over whole code points so the cut never splits a multi-byte sequence: a limit of 3 on
    // "añbc" keeps the 4 bytes of "añb".
    for (int n = 0; n < characterLimit && pos < text.size(); ++n)
        Utf8::Next(text, pos);
    text.resize(pos);
    return text;
}

void InputField::SetTextWithoutNotify(std::string text) {
    text_ = Limited(std::move(text));
    Refresh();
}

void InputField::SetText(std::string text) {
    std::string next = Limited(std::move(text));
    // Compared after the cut, so with limit 3 and "abc" held, setting "abcd" raises no event.
    if (next == text_) return;
    text_ = std::move(next);
    Refresh();
    onValueChanged.Raise(text_);
}

void InputField::SetTextComponent(Text* text) {
    textComponent_ = text;
    if (text) text->supportRichText = false;
    Refresh();
}

void InputField::SetPlaceholder(Graphic* graphic) {
    placeholder_ = graphic;
    Refresh();
}

void InputField::Refresh() {
    if (Text* t = textComponent_.Get()) {
        if (maskText) {
            std::string shown;
            for (unsigned char c : text_)
                if ((c & 0xC0) != 0x80) shown += maskCharacter; // one per code point, not per byte
            t->SetText(shown);
        } else {
            t->SetText(text_);
        }
    }
    if (Graphic* p = placeholder_.Get()) p->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
    if (isFocused() || !IsInteractable() || readOnly) return;
    // Must run before the focus moves: EndEdit returns early on an unfocused field, so the other
    // one would keep its caret and never raise onEndEdit.
    if (InputField* other = Focused()) other->DeactivateInputField();
    FocusedRef() = this;
    // Kept for Cancel to restore.
    textAtFocus_ = text_;
    blinkTime_ = 0;
    // The caret is a thin image on the text's object, created on first focus.
    if (!caret_) {
        // Without a text component no caret is made, and the next activation tries again.
        if (Text* t = textComponent_.Get()) {
            GameObject* go = CreateUiObject("Caret", &t->transform());
            RectTransform::Of(*go).SetStretch();
            caret_ = go->AddComponent<InputCaret>(this, t);
        }
    }
    if (Graphic* c = caret_.Get()) c->gameObject().SetActive(true);
}

void InputField::EndEdit() {
    if (!isFocused()) return;
    // Focus is released before the event, so a handler that ends the edit again stops at the check
    // above and onEndEdit is not raised twice.
    FocusedRef().Reset();
    if (Graphic* c = caret_.Get()) c->gameObject().SetActive(false);
    onEndEdit.Raise(text_);
}

void InputField::DeactivateInputField() {
    EndEdit();
}

void InputField::Backspace() {
    if (!isFocused()) return;
    std::string next = text_;
    if (!Utf8::PopBack(next)) return;
    // Restarts the blink in its visible half, so the caret shows right after a keystroke.
    blinkTime_ = 0;
    SetText(std::move(next));
}

void InputField::Submit() {
    if (!isFocused()) return;
    // A handler may end the edit itself; EndEdit below then does nothing.
    onSubmit.Raise(text_);
    EndEdit();
}

void InputField::Cancel() {
    if (!isFocused()) return;
    // Raises onValueChanged only if the text had changed; onEndEdit then carries the restored
    // text.
    SetText(textAtFocus_);
    EndEdit();
}

void InputField::ProcessTyped(const std::string& typed) {
    size_t pos = 0;
    // Focus is checked again for each character because one may end the edit: "ab\ncd" adds "ab",
    // submits and drops "cd".
    while (pos < typed.size() && isFocused()) {
        uint32_t cp = Utf8::Next(typed, pos);
        if (cp == '\b' || cp == 0x7F) {
            Backspace();
        } else if (cp == '\n' || cp == '\r') {
            Submit();
        } else if (cp == 0x1B) {
            Cancel();
        } else if (cp >= 0x20) {
            if (characterLimit > 0 && int(Utf8::Length(text_)) >= characterLimit) continue;
            std::string next = text_;
            Utf8::Append(next, cp);
            blinkTime_ = 0;
            SetText(std::move(next));
        }
    }
}

bool InputField::caretVisible() const {
    if (!isFocused()) return false;
    if (caretBlinkRate <= 0) return true;
    float period = 1.0f / caretBlinkRate;
    // Visible in the first half of each period: at 0.85 blinks per second, about 0.59 s of every
    // 1.18 s.
    return std::fmod(blinkTime_, period) < period * 0.5f;
}

void InputField::UpdateCaret(float dt) {
    blinkTime_ += dt;
}

void InputField::OnPointerClick(const PointerEvent&) {
    if (IsInteractable()) ActivateInputField();
}

void InputField::OnDisable() {
    EndEdit();
    Selectable::OnDisable();
}

void InputField::OnDestroy() {
    // Drops the focus without raising onEndEdit, unlike OnDisable.
    if (isFocused()) FocusedRef().Reset();
    Selectable::OnDestroy();
}

} // namespace portolan
