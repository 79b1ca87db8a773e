/*
 * Keeps a list of pending body colours next to the saved look and paints the model from that list.
 * Start counts the slots, remembers the model's own colours and calls Revert; EnableButtons later
 * binds the picker, whose listener PaintChange updates the list, the model and the apply button.
 * Apply pays and then stores the whole list, while switching slots or leaving runs Revert, which
 * rebuilds the list from the saved look and repaints the model.
 */
#include "harbor/customize/customize_paint_interface.h"

#include "harbor/boat_visual.h"
#include "localisation/text_loader_manager.h"
#include "platform/core/game_object.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/color_picker.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "ui/ui_sounds.h"
#include "world/mission_properties.h"

namespace portolan {

MeshRenderer* CustomizePaintInterface::Body() {
    BoatVisual* model = Model();
    return model ? model->bodyColor.Get() : nullptr;
}

void CustomizePaintInterface::Start() {
    CustomizeScreen::Start();
    if (applyText) applyText->SetText(TextLoaderManager::GetText(TextIds::Apply));
    MeshRenderer* body = Body();
    // At least 1, because the arrows take the slot index modulo this number. Without a model the
    // saved colours give the count.
    slotsNumber = body ? std::max(1, int(body->materials().size())) : std::max(1, int(Look().bodyColor.size()));
    intCurrentSlot = 0;
    RefreshSlotText();
    modelColours_.clear();
    // Read before Revert paints the saved colours over the materials; afterwards they could no
    // longer be taken from the model.
    if (body)
        for (const auto& material : body->materials())
            modelColours_.push_back(FromPickerColor(material->color()));
    Revert();
    if (applyColorPriceText) applyColorPriceText->SetText(MissionProperties::FormatThousands(colorTextPrice));
    SetApplyEnabled(false);
    const bool arrows = slotsNumber > 1;
    if (arrowLeft) arrowLeft->SetActive(arrows);
    if (arrowRight) arrowRight->SetActive(arrows);
}

void CustomizePaintInterface::RefreshSlotText() {
    if (slotText)
        slotText->SetText(TextLoaderManager::GetText(TextIds::Slot) + " " + std::to_string(intCurrentSlot + 1));
}

void CustomizePaintInterface::ShowColour(int slot, const CustomColor& c) {
    MeshRenderer* body = Body();
    // The saved list can be longer than the model's material list; colours beyond it are skipped.
    if (!body || slot < 0 || slot >= int(body->materials().size())) return;
    Material& material = *body->materials()[size_t(slot)];
    material.SetColor(ToPickerColor(c));
    if (BoatVisual* model = Model()) model->ColorPlaneSmallComponents(material);
}

void CustomizePaintInterface::Revert() {
    // One saved colour and three materials give the saved colour for slot 0 and the model's own
    // colours for slots 1 and 2.
    defaultBodyColorList = Look().bodyColor;
    // A ship never painted keeps the colours its model came with until one is applied.
    for (size_t i = defaultBodyColorList.size(); i < modelColours_.size(); ++i)
        defaultBodyColorList.push_back(modelColours_[i]);
    for (size_t i = 0; i < defaultBodyColorList.size(); ++i)
        ShowColour(int(i), defaultBodyColorList[i]);
}

void CustomizePaintInterface::EnableButtons() {
    CustomizeScreen::EnableButtons();
    // Once, after the entry animation; back from a popup the pending colour stays ready to apply.
    if (pickerBound_) return;
    pickerBound_ = true;
    BindSlot();
}

void CustomizePaintInterface::BindSlot() {
    // With no colour for the slot the picker is left as it was.
    if (intCurrentSlot >= int(defaultBodyColorList.size())) return;
    BindPicker(defaultBodyColorList[size_t(intCurrentSlot)], [this](Color c) { PaintChange(c); });
}

void CustomizePaintInterface::PaintChange(Color c) {
    SetApplyEnabled(true);
    if (intCurrentSlot >= int(defaultBodyColorList.size())) defaultBodyColorList.resize(size_t(intCurrentSlot) + 1);
    defaultBodyColorList[size_t(intCurrentSlot)] = FromPickerColor(c);
    ShowColour(intCurrentSlot, defaultBodyColorList[size_t(intCurrentSlot)]);
}

void CustomizePaintInterface::SetApplyEnabled(bool enabled) {
    applyEnabled_ = enabled;
    // Qualified with the base class because the member being defined hides the static one of the
    // same name.
    CustomizeScreen::SetApplyEnabled(buyColorTextButton.Get(),
                                     {coinsSymbolImage.Get(), applyText.Get(), applyColorPriceText.Get()}, enabled);
}

void CustomizePaintInterface::PerformClickActions(GameObject* button, int id) {
    CustomizeScreen::PerformClickActions(button, id);
    if (!button) return;
    const std::string& name = button->name();
    if (name == "LeftArrow" || name == "RightArrow") {
        const int step = name == "LeftArrow" ? -1 : 1;
        // Wraps both ways: with 3 slots, left from 0 gives (-1 + 3) % 3 = 2.
        intCurrentSlot = ((intCurrentSlot + step) % slotsNumber + slotsNumber) % slotsNumber;
        // Drops the old slot's pending colour before moving on; left in the list, it would be
        // stored along with the next slot's purchase.
        Revert();
        BindSlot();
        RefreshSlotText();
        disableButtons = true;
        if (applyColorPriceText) applyColorPriceText->SetText(MissionProperties::FormatThousands(colorTextPrice));
    } else if (name == "ApplyTextColorButton") {
        // When credits are short Pay opens the shop, and the pending colour stays ready to apply.
        if (!applyEnabled_ || !Pay(colorTextPrice)) return;
        SetApplyEnabled(false);
        UpgradeVisual look = Look();
        // The whole list is stored, so a first purchase also saves the model's own colours for the
        // slots not painted.
        look.bodyColor = defaultBodyColorList;
        StoreLook(look, true);
        RefreshTopBar();
    } else if (name == "BackButton") {
        Revert();
        LoadInterface(GUIInterfaceNames::HarborInterface);
    }
}

} // namespace portolan
