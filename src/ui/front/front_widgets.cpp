/*
 * Assembles the buttons, labels and icons from which the title and its popups are built. The
 * larger builders rest on three small ones: FitLabel for text that shrinks, IconText for glyphs
 * and LabelOf for reaching a button's text. Positions are offsets from the given anchor, so
 * negative y values lead down from a top edge. Most labels start empty and are filled in by the
 * screen that owns them.
 */
#include "ui/front/front_widgets.h"

#include "platform/core/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "ui/hud/hud_icons.h"
#include "ui/hud/hud_widgets.h"
#include "ui/my_button.h"
#include "ui/screen_templates.h"

namespace portolan {

Text* FrontWidgets::Heading(GameObject& parent, const std::string& text, Vector2 position) {
    GameObject* band = CreateUiObject("HeadingBand", parent);
    RectTransform::Of(*band).SetFixed({0.5f, 1}, position, {900, 160});
    auto* back = band->AddComponent<Image>();
    back->sprite = HudIcons::PanelSprite();
    back->type = Image::Type::Sliced;
    back->raycastTarget = false;
    Text* heading = HudWidgets::Label(*band, "Heading", {0.5f, 0.5f}, {0, 0}, {860, 140}, text, 108, HudIcons::Brass());
    heading->raycastTarget = false;
    return heading;
}

// The icon and label share the face without touching: a 70-unit icon centred 75 from the left edge
// ends at 110, and the 420-wide label, centred 40 right of the middle of 560, begins at 110. The
// label starts empty, and its name lets LabelOf find it.
MyButton* FrontWidgets::MainButton(GameObject& parent, const std::string& name, Vector2 position, uint32_t icon) {
    const Vector2 size{560, 130};
    GameObject* go = CreateUiObject(name, parent);
    RectTransform::Of(*go).SetFixed({0.5f, 0.5f}, position, size);
    auto* image = go->AddComponent<Image>();
    image->sprite = HudIcons::ButtonUp();
    image->type = Image::Type::Sliced;
    auto* button = go->AddComponent<MyButton>();
    button->SetTargetGraphic(image);
    Text* glyph = IconText(*go, "Icon", {0, 0.5f}, {75, 0}, 70, icon, HudIcons::Brass());
    // Icon and label are left out of hit testing, so the face image alone takes the pointer.
    glyph->raycastTarget = false;
    Text* label = FitLabel(*go, "Label", {0.5f, 0.5f}, {40, 0}, {420, 110}, 58, HudIcons::Ink());
    label->raycastTarget = false;
    return button;
}

MyButton* FrontWidgets::RoundButton(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 position,
                                    uint32_t icon) {
    return HudWidgets::IconButton(parent, name, anchor, position, {120, 120}, icon, HudIcons::ButtonUp());
}

MyButton* FrontWidgets::PopupButton(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 position,
                                    Vector2 size, const std::string& label, const Color& face, uint32_t icon) {
    MyButton* button = ScreenTemplates::AddButton(parent, name, anchor, position, size, label, face);
    // Relies on AddButton giving the button a child named "Label" that carries a Text, as the
    // result is used without a test.
    Text* text = LabelOf(*button);
    // One line: a box too low for two makes a long label shrink instead of wrapping.
    RectTransform::Of(text->gameObject()).SetFixed({0.5f, 0.5f}, {0, 0}, {size.x - 20, size.y * 0.6f});
    text->resizeTextForBestFit = true;
    // The size AddButton chose becomes the upper limit, so a short label keeps it and a long one
    // shrinks, down to 16.
    text->resizeTextMaxSize = text->fontSize;
    text->resizeTextMinSize = 16;
    if (icon != 0) {
        // Makes room for the icon by narrowing the label and moving it right. For a 560 x 120
        // button the label is 452 wide and shifted by 48, so it starts 102 from the left edge; the
        // 60-unit icon, centred at 66, ends at 96.
        RectTransform::Of(text->gameObject())
            .SetFixed({0.5f, 0.5f}, {size.y * 0.4f, 0}, {size.x - size.y * 0.9f, size.y * 0.6f});
        Text* glyph =
            IconText(button->gameObject(), "Icon", {0, 0.5f}, {size.y * 0.55f, 0}, size.y * 0.5f, icon, Color::White());
        glyph->raycastTarget = false;
    }
    return button;
}

MyButton* FrontWidgets::CloseButton(GameObject& parent) {
    MyButton* button = ScreenTemplates::AddButton(parent, "CloseButton", {1, 1}, {-60, -60}, {90, 90}, "", CloseFace());
    Text* glyph = IconText(button->gameObject(), "Icon", {0.5f, 0.5f}, {0, 0}, 50, kClose, Color::White());
    glyph->raycastTarget = false;
    return button;
}

// The 260 units taken off leave 130 free on each side. The close button, 90 wide and centred 60 in
// from the corner, reaches 105 inwards, so a long title stops short of it.
Text* FrontWidgets::PopupTitle(GameObject& parent, float width) {
    return FitLabel(parent, "TitleText", {0.5f, 1}, {0, -70}, {width - 260, 90}, 56);
}

Text* FrontWidgets::FitLabel(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 position,
                             Vector2 size, int fontSize, const Color& color) {
    Text* text = ScreenTemplates::AddLabel(parent, name, anchor, position, size, "", fontSize, color);
    text->resizeTextForBestFit = true;
    text->resizeTextMinSize = 14;
    text->resizeTextMaxSize = fontSize;
    return text;
}

// The box is 1.4 times the font size, which leaves room around the glyph: size 50 gets a 70 x 70
// box. The icon font has to be set as well, because the code points are meant for that font.
Text* FrontWidgets::IconText(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 position, float size,
                             uint32_t icon, const Color& color) {
    Text* glyph = HudWidgets::Label(parent, name, anchor, position, {size * 1.4f, size * 1.4f}, HudIcons::Glyph(icon),
                                    int(size), color);
    glyph->SetFont(HudIcons::IconFont());
    return glyph;
}

void FrontWidgets::SetText(const Ref<Text>& text, const std::string& value) {
    if (text) text->SetText(value);
}

// Returns nullptr when there is no child of that name or it has no Text, so renaming a button's
// label cuts it off from its callers.
Text* FrontWidgets::LabelOf(MyButton& button) {
    Transform* label = button.transform().Find("Label");
    return label ? label->gameObject().GetComponent<Text>() : nullptr;
}

} // namespace portolan
