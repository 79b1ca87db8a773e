/*
 * Assembles the console's widgets from plain UI objects: each builder creates an object under the
 * given parent, fixes its rectangle, adds the components and returns the one the caller goes on to
 * use. Larger widgets are built from smaller ones, as an icon button contains an icon, which is
 * itself a label with another font. Nothing is kept between calls, so finding a widget again is up
 * to the caller or the object's name.
 */
#include "ui/hud/hud_widgets.h"

#include "platform/core/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "ui/hud/hud_icons.h"
#include "ui/my_button.h"

namespace portolan {

GameObject* HudWidgets::Panel(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 position,
                              Vector2 size, Vector2 pivot) {
    GameObject* go = CreateUiObject(name, parent);
    RectTransform::Of(*go).SetFixed(anchor, position, size, pivot);
    auto* image = go->AddComponent<Image>();
    image->sprite = HudIcons::PanelSprite();
    // Sliced drawing keeps the frame's borders at their own width, whatever size is asked for.
    image->type = Image::Type::Sliced;
    return go;
}

Text* HudWidgets::Label(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 position, Vector2 size,
                        const std::string& text, int fontSize, const Color& color, TextAnchor alignment) {
    GameObject* go = CreateUiObject(name, parent);
    RectTransform::Of(*go).SetFixed(anchor, position, size);
    auto* label = go->AddComponent<Text>();
    label->SetText(text);
    label->fontSize = fontSize;
    label->alignment = alignment;
    label->color = color;
    // Text wider or taller than the rectangle is still drawn, so size mainly decides where the
    // alignment places it.
    label->horizontalOverflow = Text::HorizontalWrapMode::Overflow;
    label->verticalOverflow = Text::VerticalWrapMode::Overflow;
    return label;
}

Text* HudWidgets::Icon(GameObject& parent, uint32_t codepoint, Vector2 size, int fontSize, const Color& color) {
    Text* icon = Label(parent, "Icon", {0.5f, 0.5f}, {0, 0}, size, HudIcons::Glyph(codepoint), fontSize, color);
    // The codepoint has its picture in the icon font, so the font that Label leaves in place must
    // be replaced.
    icon->SetFont(HudIcons::IconFont());
    return icon;
}

MyButton* HudWidgets::IconButton(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 position,
                                 Vector2 size, uint32_t icon, const Sprite& face, const std::string& key,
                                 Vector2 pivot) {
    GameObject* go = CreateUiObject(name, parent);
    RectTransform::Of(*go).SetFixed(anchor, position, size, pivot);
    auto* image = go->AddComponent<Image>();
    image->sprite = face;
    image->type = Image::Type::Sliced;
    auto* button = go->AddComponent<MyButton>();
    button->SetTargetGraphic(image);
    // The icon's font size is half the button's height, cut to an integer: a button 75 high gets
    // 37.
    Icon(*go, icon, size, int(size.y * 0.5f), HudIcons::Ink());
    if (!key.empty()) {
        GameObject* badge = CreateUiObject("KeyHint", *go);
        // Anchor and pivot are both {1, 0}, so that corner of the badge sits at the same corner of
        // the button, shifted by -4 and 4 units.
        RectTransform::Of(*badge).SetFixed({1, 0}, {-4, 4}, {30, 30}, {1, 0});
        auto* back = badge->AddComponent<Image>();
        back->color = Color(0, 0, 0, 0.55f);
        // The badge's background must not catch the pointer in place of the button beneath it.
        back->raycastTarget = false;
        Text* t = Label(*badge, "Key", {0.5f, 0.5f}, {0, 0}, {30, 30}, key, 22, HudIcons::Amber());
        (void)t;
    }
    return button;
}

Slider* HudWidgets::Lever(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 position, Vector2 size,
                          bool vertical) {
    GameObject* go = CreateUiObject(name, parent);
    RectTransform::Of(*go).SetFixed(anchor, position, size);
    auto* track = go->AddComponent<Image>();
    track->sprite = HudIcons::Track();
    track->type = Image::Type::Sliced;
    // Stop mark across the middle of the track.
    GameObject* mark = CreateUiObject("StopMark", *go);
    // The mark is 5 thick and 36 longer than the track is wide, so it sticks out 18 on both sides:
    // a vertical track 60 wide gets a mark 96 long.
    RectTransform::Of(*mark).SetFixed({0.5f, 0.5f}, {0, 0},
                                      vertical ? Vector2(size.x + 36, 5) : Vector2(5, size.y + 36));
    auto* markImage = mark->AddComponent<Image>();
    markImage->color = HudIcons::Amber();
    markImage->raycastTarget = false;
    GameObject* knob = CreateUiObject("Handle", *go);
    // The knob overlaps the track by 32 on both sides: on a vertical track 60 wide it is 124 by
    // 58.
    Vector2 knobSize = vertical ? Vector2(size.x + 64, 58) : Vector2(58, size.y + 64);
    RectTransform::Of(*knob).SetFixed({0.5f, 0.5f}, {0, 0}, knobSize);
    auto* knobImage = knob->AddComponent<Image>();
    knobImage->sprite = HudIcons::Knob();
    knobImage->type = Image::Type::Sliced;
    auto* slider = go->AddComponent<Slider>();
    slider->SetDirection(vertical ? Slider::Direction::BottomToTop : Slider::Direction::LeftToRight);
    slider->SetMinValue(-1);
    slider->SetMaxValue(1);
    slider->SetHandleRect(&RectTransform::Of(*knob));
    slider->SetTargetGraphic(knobImage);
    // Zero is the middle of -1 to 1, so the lever starts at the stop mark, and listeners are not
    // told.
    slider->SetValueWithoutNotify(0);
    return slider;
}

Slider* HudWidgets::Bar(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 position, Vector2 size,
                        const Color& fill) {
    GameObject* go = CreateUiObject(name, parent);
    RectTransform::Of(*go).SetFixed(anchor, position, size);
    auto* back = go->AddComponent<Image>();
    back->sprite = HudIcons::Track();
    back->type = Image::Type::Sliced;
    back->raycastTarget = false;
    GameObject* area = CreateUiObject("FillArea", *go);
    // The inset of 5 on each side leaves the track's edge visible around a full bar.
    RectTransform::Of(*area).SetStretch(5, 5, 5, 5);
    GameObject* fillObject = CreateUiObject("Fill", *area);
    RectTransform::Of(*fillObject).SetStretch();
    auto* fillImage = fillObject->AddComponent<Image>();
    fillImage->color = fill;
    fillImage->raycastTarget = false;
    auto* slider = go->AddComponent<Slider>();
    // The bar only displays a value: it takes no dragging, and with no transition the
    // non-interactable state does not change its look.
    slider->transition = Selectable::Transition::None;
    slider->SetInteractable(false);
    slider->SetFillRect(&RectTransform::Of(*fillObject));
    slider->SetValueWithoutNotify(1);
    return slider;
}

Image* HudWidgets::Lamp(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 position, float size) {
    GameObject* go = CreateUiObject(name, parent);
    RectTransform::Of(*go).SetFixed(anchor, position, {size, size});
    auto* image = go->AddComponent<Image>();
    image->sprite = HudIcons::LedStop();
    image->raycastTarget = false;
    return image;
}

} // namespace portolan
