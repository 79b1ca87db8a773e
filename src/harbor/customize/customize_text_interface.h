#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "harbor/customize/customize_screen.h"

namespace portolan {

class ColorPicker;
class Font;
class Graphic;
class Image;
class InputField;

/// The lettering editor: the hull's text and its colour, each with its own price. What the player
/// types shows on the hull at once; Discard or leaving restores the saved lettering.
class CustomizeTextInterface final : public CustomizeScreen {
public:
    /// What fits along a hull.
    static constexpr int kMaxLetters = 16;

    Ref<Text> applyText;
    Ref<Text> discardText;
    Ref<Text> applyColorTextText;
    Ref<GameObject> buyColorTextButton;
    Ref<GameObject> buyTextButton;
    Ref<GameObject> discardTextButton;
    Ref<Text> applyColorPriceText;
    Ref<Text> changeTextPriceText;
    Ref<InputField> inputField;
    Ref<Graphic> coinsSymbolImage; // the credit glyph beside the price
    Ref<Text> slotText;
    Ref<GameObject> arrowLeft;
    Ref<GameObject> arrowRight;

    std::vector<CustomColor> defaultTextColors;
    std::vector<std::string> defaultTexts;
    int colorTextPrice = 20;
    int changeTextPrice = 50;
    int intCurrentSlot = 0;
    TextPosition textPosition = TextPosition::Body;
    int slotsNumber = 4;
    std::string newInputText;

    void Start() override;
    void EnableButtons() override;
    void OnDestroy() override;
    void PerformClickActions(GameObject* button, int id) override;

    /// The picker's notification: the hull's lettering takes `c`.
    void TextColorChange(Color c);
    /// Typing: the hull shows the field's text at once (only letters the hull's font has, at most
    /// kMaxLetters of them).
    void InputValueChanged(const std::string& text);
    /// The end of typing: a trimmed text that is neither empty nor the saved one becomes pending
    /// and brings up Apply and Discard.
    void InputEndEdit(const std::string& text);

    bool ColorApplyEnabled() const { return colorApplyEnabled_; }
    bool TextButtonsShown() const;

    /// `typed` without the characters `font` cannot draw (and control characters), cut to
    /// kMaxLetters; with `trim`, without spaces at either end. No font keeps printable ASCII only.
    static std::string CleanLettering(std::string_view typed, const Font* font, bool trim);

protected:
    void Leaving() override { RevertAll(); }
    void DisableApply() override { SetColorApplyEnabled(false); }

private:
    void BindSlot();
    void SetColorApplyEnabled(bool enabled);
    void ShowTextButtons(bool show);
    /// Shows `word` (the model's own name when empty) in `colour` on the hull at the current position.
    void ShowOnHull(const std::string* word, const CustomColor* colour);
    void RevertTexts();
    void RevertAll();
    /// The saved entry of a position, added when the look has none yet.
    static TextBodyProperties& EntryOf(UpgradeVisual& look, TextPosition position);
    const Font* HullFont();

    bool colorApplyEnabled_ = false;
    bool listening_ = false;
    std::string modelName_;
};

} // namespace portolan
