/*
 * Lets the player letter the hull one text position at a time, previewing words and colours on the
 * boat before paying for them. Pending values sit in defaultTexts and defaultTextColors, indexed
 * by slot, while intCurrentSlot and textPosition name the same position and have to change
 * together. Typing and the colour picker feed those vectors and repaint the hull through
 * ShowOnHull. Saving is separate: PerformClickActions takes the payment, copies the pending values
 * into a fresh copy of the look and hands that to StoreLook. The Revert methods refill the pending
 * values from the saved look.
 */
#include "harbor/customize/customize_text_interface.h"

#include "harbor/boat_visual.h"
#include "localisation/text_loader_manager.h"
#include "platform/core/game_object.h"
#include "platform/render/font.h"
#include "platform/render/text_mesh.h"
#include "platform/ui/color_picker.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "ui/hud/hud_icons.h"
#include "world/mission_properties.h"

namespace portolan {
// Works on decoded code points rather than bytes, so an accented letter counts as one towards the
// limit and is never cut in half.
std::string CustomizeTextInterface::CleanLettering(std::string_view typed, const Font* font, bool trim) {
    std::vector<uint32_t> letters;
    for (size_t pos = 0; pos < typed.size();) {
        const uint32_t cp = Font::NextCodepoint(typed, pos);
        const bool printable = cp >= 0x20 && cp != 0x7F && !(cp >= 0x80 && cp < 0xA0) && cp != 0xFFFD;
        // A space passes even when the font has no glyph for it, since nothing has to be drawn.
        const bool drawn = cp == ' ' || (font ? font->HasGlyph(cp) : cp < 0x7F);
        if (printable && drawn) letters.push_back(cp);
    }
    size_t first = 0, last = letters.size();
    if (trim) {
        while (first < last && letters[first] == ' ')
            ++first;
        while (last > first && letters[last - 1] == ' ')
            --last;
    }
    // The cut comes after the leading spaces are skipped, so they don't use up the limit. It can
    // leave a new space at the end, hence the second trim: fifteen letters, a space and two more
    // letters are cut to sixteen, and the trailing space then goes, leaving fifteen.
    last = std::min(last, first + size_t(kMaxLetters));
    if (trim)
        while (last > first && letters[last - 1] == ' ')
            --last;
    std::string out;
    for (size_t i = first; i < last; ++i)
        out += HudIcons::Glyph(letters[i]);
    return out;
}

// Takes the font of the first hull text that names one, whatever its position. A null result makes
// CleanLettering keep printable ASCII only.
const Font* CustomizeTextInterface::HullFont() {
    if (BoatVisual* model = Model())
        for (const BodyTextComponents& group : model->bodyTextComponents)
            for (const Ref<TextMesh>& text : group.texts)
                if (text && text->font) return text->font.get();
    // The hull's texts draw with the default face when they name none.
    static const std::shared_ptr<Font> fallback = Font::Load(Font::DefaultPath(), 32);
    return fallback && fallback->valid() ? fallback.get() : nullptr;
}

// The reference points into look.textBody, so a later call that appends an entry may invalidate
// it. An entry added here lives only in the caller's copy of the look until that copy goes to
// StoreLook.
TextBodyProperties& CustomizeTextInterface::EntryOf(UpgradeVisual& look, TextPosition position) {
    for (TextBodyProperties& entry : look.textBody)
        if (entry.textPosition == position) return entry;
    TextBodyProperties entry;
    entry.textPosition = position;
    look.textBody.push_back(entry);
    return look.textBody.back();
}

// A null argument leaves that aspect of the hull as it is, so words and colour can be previewed
// independently. A colour with zero alpha counts as never chosen and keeps the mesh's present
// colour.
void CustomizeTextInterface::ShowOnHull(const std::string* word, const CustomColor* colour) {
    BoatVisual* model = Model();
    if (!model) return;
    for (const BodyTextComponents& group : model->bodyTextComponents) {
        if (group.textPosition != textPosition) continue;
        for (const Ref<TextMesh>& text : group.texts) {
            if (!text) continue;
            if (word) text->text = word->empty() ? modelName_ : *word;
            if (colour && colour->a > 0) text->color = ToPickerColor(*colour);
        }
    }
}

void CustomizeTextInterface::Start() {
    CustomizeScreen::Start();
    // Set before RevertAll, which sizes both pending vectors from it. Slots are cast straight to
    // TextPosition, so the enumerators must run from 0 without gaps.
    slotsNumber = kEnumCount<TextPosition>;
    MoveCamera(CameraPosition::Body);
    if (slotText)
        slotText->SetText(TextLoaderManager::GetText(TextIds::Text) + " " + std::to_string(intCurrentSlot + 1));
    if (applyText) applyText->SetText(TextLoaderManager::GetText(TextIds::Apply));
    if (discardText) discardText->SetText(TextLoaderManager::GetText(TextIds::Discard));
    if (applyColorTextText) applyColorTextText->SetText(TextLoaderManager::GetText(TextIds::ColorText));

    // The model's own name, shown again when the saved lettering is empty.
    if (BoatVisual* model = Model())
        for (const BodyTextComponents& group : model->bodyTextComponents)
            if (group.textPosition == textPosition)
                for (const Ref<TextMesh>& text : group.texts)
                    if (text && modelName_.empty()) modelName_ = text->text;
    // Has to follow the reading of modelName_, because it overwrites the hull's texts with the
    // saved lettering.
    RevertAll();

    if (applyColorPriceText) applyColorPriceText->SetText(MissionProperties::FormatThousands(colorTextPrice));
    if (changeTextPriceText) changeTextPriceText->SetText(MissionProperties::FormatThousands(changeTextPrice));
    ShowTextButtons(false);
    SetColorApplyEnabled(false);
    if (inputField) {
        inputField->characterLimit = kMaxLetters;
        inputField->SetTextWithoutNotify(defaultTexts[size_t(intCurrentSlot)]);
        inputField->onValueChanged.Subscribe(this, &CustomizeTextInterface::InputValueChanged);
        inputField->onEndEdit.Subscribe(this, &CustomizeTextInterface::InputEndEdit);
        listening_ = true;
    }
    const bool arrows = slotsNumber > 1;
    if (arrowLeft) arrowLeft->SetActive(arrows);
    if (arrowRight) arrowRight->SetActive(arrows);
}

void CustomizeTextInterface::OnDestroy() {
    // Unsubscribes only what Start subscribed; listening_ stays false if there was no input field
    // then.
    if (listening_ && inputField) {
        inputField->onValueChanged.Unsubscribe(this, &CustomizeTextInterface::InputValueChanged);
        inputField->onEndEdit.Unsubscribe(this, &CustomizeTextInterface::InputEndEdit);
    }
    listening_ = false;
    CustomizeScreen::OnDestroy();
}

// Touches words only, so discarding a text keeps a pending colour.
void CustomizeTextInterface::RevertTexts() {
    UpgradeVisual look = Look();
    defaultTexts.assign(size_t(slotsNumber), std::string());
    for (int slot = 0; slot < slotsNumber; ++slot)
        defaultTexts[size_t(slot)] = EntryOf(look, TextPosition(slot)).word;
    ShowOnHull(&defaultTexts[size_t(intCurrentSlot)], nullptr);
}

void CustomizeTextInterface::RevertAll() {
    RevertTexts();
    UpgradeVisual look = Look();
    defaultTextColors.assign(size_t(slotsNumber), CustomColor());
    for (int slot = 0; slot < slotsNumber; ++slot)
        defaultTextColors[size_t(slot)] = EntryOf(look, TextPosition(slot)).colorWord;
    // Never coloured: the pending colour is what the hull shows now.
    CustomColor& current = defaultTextColors[size_t(intCurrentSlot)];
    // This fills in the current slot alone; other uncoloured slots keep their saved value.
    if (current.a <= 0)
        if (BoatVisual* model = Model())
            for (const BodyTextComponents& group : model->bodyTextComponents)
                if (group.textPosition == textPosition && !group.texts.empty() && group.texts[0])
                    current = FromPickerColor(group.texts[0]->color);
    ShowOnHull(nullptr, &current);
}

void CustomizeTextInterface::EnableButtons() {
    CustomizeScreen::EnableButtons();
    // Once, after the entry animation; back from a popup the pending colour stays ready to apply.
    if (pickerBound_) return;
    pickerBound_ = true;
    BindSlot();
}

void CustomizeTextInterface::BindSlot() {
    BindPicker(defaultTextColors[size_t(intCurrentSlot)], [this](Color c) { TextColorChange(c); });
}

void CustomizeTextInterface::SetColorApplyEnabled(bool enabled) {
    colorApplyEnabled_ = enabled;
    CustomizeScreen::SetApplyEnabled(buyColorTextButton.Get(),
                                     {coinsSymbolImage.Get(), applyColorPriceText.Get(), applyColorTextText.Get()},
                                     enabled);
}

void CustomizeTextInterface::ShowTextButtons(bool show) {
    if (buyTextButton) buyTextButton->SetActive(show);
    if (discardTextButton) discardTextButton->SetActive(show);
}

// The button's active state doubles as the record that a paid text change is pending. Without a
// button it reports false, and Apply then does nothing.
bool CustomizeTextInterface::TextButtonsShown() const {
    return buyTextButton && buyTextButton->activeSelf();
}

void CustomizeTextInterface::TextColorChange(Color c) {
    SetColorApplyEnabled(true);
    defaultTextColors[size_t(intCurrentSlot)] = FromPickerColor(c);
    ShowOnHull(nullptr, &defaultTextColors[size_t(intCurrentSlot)]);
}

void CustomizeTextInterface::InputValueChanged(const std::string& text) {
    // Not trimmed while typing, otherwise the space between two words would vanish as soon as it
    // was typed.
    const std::string clean = CleanLettering(text, HullFont(), false);
    // Written back without notifying, so the correction doesn't call this handler again.
    if (clean != text && inputField) inputField->SetTextWithoutNotify(clean);
    ShowOnHull(&clean, nullptr);
}

void CustomizeTextInterface::InputEndEdit(const std::string& text) {
    const std::string clean = CleanLettering(text, HullFont(), true);
    if (inputField && clean != text) inputField->SetTextWithoutNotify(clean);
    UpgradeVisual look = Look();
    const std::string& saved = EntryOf(look, textPosition).word;
    // With "Ann" saved, typing " Ann " trims to the same word and costs nothing.
    if (clean.empty() || clean == saved) {
        // Nothing to pay for: the hull and the field show the saved lettering again.
        defaultTexts[size_t(intCurrentSlot)] = saved;
        ShowOnHull(&saved, nullptr);
        if (inputField && clean.empty()) inputField->SetTextWithoutNotify(saved);
        ShowTextButtons(false);
        return;
    }
    if (clean != defaultTexts[size_t(intCurrentSlot)]) defaultTexts[size_t(intCurrentSlot)] = clean;
    ShowOnHull(&clean, nullptr);
    ShowTextButtons(true);
}

void CustomizeTextInterface::PerformClickActions(GameObject* button, int id) {
    CustomizeScreen::PerformClickActions(button, id);
    if (!button) return;
    const std::string& name = button->name();
    if (name == "ApplyTextButton") {
        // The pending check comes first, so Pay isn't reached when there is nothing to apply.
        if (!TextButtonsShown() || !Pay(changeTextPrice)) return;
        UpgradeVisual look = Look();
        // Writing every slot is harmless: changing slot reloads them all from the saved look, so
        // only the current one can differ.
        for (int slot = 0; slot < slotsNumber; ++slot)
            EntryOf(look, TextPosition(slot)).word = defaultTexts[size_t(slot)];
        StoreLook(look, true);
        RefreshTopBar();
        ShowTextButtons(false);
    } else if (name == "ApplyTextColorButton") {
        // The colour has its own flag and price; buying it leaves a pending text unsaved.
        if (!colorApplyEnabled_ || !Pay(colorTextPrice)) return;
        SetColorApplyEnabled(false);
        UpgradeVisual look = Look();
        for (int slot = 0; slot < slotsNumber; ++slot)
            EntryOf(look, TextPosition(slot)).colorWord = defaultTextColors[size_t(slot)];
        StoreLook(look, true);
        RefreshTopBar();
    } else if (name == "DiscardTextButton") {
        RevertTexts();
        ShowTextButtons(false);
        if (inputField) inputField->SetTextWithoutNotify(defaultTexts[size_t(intCurrentSlot)]);
    } else if (name == "LeftArrow" || name == "RightArrow") {
        const int step = name == "LeftArrow" ? -1 : 1;
        // Adding slotsNumber keeps the result non-negative, as % keeps the sign in C++. With four
        // slots, left from 0 gives -1, then 3; right from 3 gives 0.
        intCurrentSlot = ((intCurrentSlot + step) % slotsNumber + slotsNumber) % slotsNumber;
        // Updated before RevertAll, which uses it to pick the hull texts to repaint. BindSlot
        // comes later still, so the picker starts from the new slot's reloaded colour.
        textPosition = TextPosition(intCurrentSlot);
        RevertAll();
        if (inputField) inputField->SetTextWithoutNotify(defaultTexts[size_t(intCurrentSlot)]);
        ShowTextButtons(false);
        BindSlot();
        if (slotText)
            slotText->SetText(TextLoaderManager::GetText(TextIds::Text) + " " + std::to_string(intCurrentSlot + 1));
        if (textPosition == TextPosition::Body) MoveCamera(CameraPosition::Body);
        disableButtons = true;
        if (applyColorPriceText) applyColorPriceText->SetText(MissionProperties::FormatThousands(colorTextPrice));
        if (changeTextPriceText) changeTextPriceText->SetText(MissionProperties::FormatThousands(changeTextPrice));
    } else if (name == "BackButton") {
        RevertAll();
        LoadInterface(GUIInterfaceNames::HarborInterface);
    }
}

} // namespace portolan
