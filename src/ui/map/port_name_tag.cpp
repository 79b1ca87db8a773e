/*
 * Builds a port's map pin with three hidden labels around it and later fills and shows the one on
 * the requested side. Build must run first, since it creates the label entries that SetPortInfo
 * searches by side. The label text comes from RadarManager::DisplayName, so map and radar spell a
 * port alike, while the button keeps the raw port name.
 */
#include "ui/map/port_name_tag.h"

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "ui/my_button.h"
#include "ui/radar/radar_manager.h"
#include "world/my_map_name.h"

namespace portolan {
namespace {

constexpr float kPinSize = 34;
constexpr Vector2 kTagSize{230, 46};
constexpr float kTagGap = 8;

} // namespace

// Matches the raw port name exactly, case included, not the display name; a spelling that differs
// falls through to the left side.
Position PortNameTag::GetCorrectAlignament(const std::string& portName) {
    if (portName == "Beirut") return Position::Up;
    if (portName == "Victoria" || portName == "Palma" || portName == "Hyperion") return Position::Right;
    return Position::Left;
}

void PortNameTag::SetPinImage(const Sprite& pinSprite) {
    Image* pin = pinImage.Get();
    if (!pin) return;
    // Texture and uv together identify the picture, because two sprites may share one texture.
    if (pin->sprite.texture != pinSprite.texture || pin->sprite.uv != pinSprite.uv) pin->sprite = pinSprite;
}

void PortNameTag::SetPortInfo(const std::string& name, Position pos, const Sprite& pinSprite, const Sprite& tagSprite,
                              const Color& textColor, bool button) {
    for (TagAlignament& tag : tagAlignament) {
        // The first entry for the side is used and ends the search. If no entry matches, nothing
        // changes, the pin's picture included.
        if (tag.position != pos) continue;
        Image* picture = tag.tagImage.Get();
        if (button && picture) {
            // Repeated calls reuse the button already there instead of stacking a second one on
            // the label.
            if (!picture->gameObject().GetComponent<MyButton>())
                picture->gameObject().AddComponent<MyButton>()->SetTargetGraphic(picture);
            picture->gameObject().SetName(name);
            // Build switches raycasts off for labels, so without this the new button would get no
            // taps.
            picture->raycastTarget = true;
        }
        if (picture) {
            picture->sprite = tagSprite;
            picture->gameObject().SetActive(true);
        }
        SetPinImage(pinSprite);
        if (Text* text = tag.portNameText.Get()) {
            text->color = textColor;
            text->SetText(RadarManager::DisplayName(name));
        }
        return;
    }
}

PortNameTag* PortNameTag::Build(GameObject& parent, const std::string& name, Vector2 at) {
    GameObject* root = CreateUiObject(name, parent);
    RectTransform::Of(*root).SetFixed({0.5f, 0.5f}, at, {kPinSize, kPinSize});
    auto* tag = root->AddComponent<PortNameTag>();
    auto* pin = root->AddComponent<Image>();
    pin->raycastTarget = false;
    tag->pinImage = pin;
    // Offsets run from the pin's centre to the label's centre: half of both sizes plus the gap.
    // Sideways that is (34 + 230) / 2 + 8 = 140, and upwards (34 + 46) / 2 + 8 = 48.
    const struct {
        Position side;
        Vector2 position;
    } sides[] = {
        {Position::Left, {-(kPinSize + kTagSize.x) * 0.5f - kTagGap, 0}},
        {Position::Right, {(kPinSize + kTagSize.x) * 0.5f + kTagGap, 0}},
        {Position::Up, {0, (kPinSize + kTagSize.y) * 0.5f + kTagGap}},
    };
    for (const auto& side : sides) {
        GameObject* label = CreateUiObject("Tag", *root);
        RectTransform::Of(*label).SetFixed({0.5f, 0.5f}, side.position, kTagSize);
        auto* picture = label->AddComponent<Image>();
        picture->type = Image::Type::Sliced;
        picture->raycastTarget = false;
        GameObject* textObject = CreateUiObject("PortNameText", *label);
        RectTransform::Of(*textObject).SetStretch(10, 2, 10, 2);
        auto* text = textObject->AddComponent<Text>();
        text->fontSize = 26;
        text->alignment = TextAnchor::MiddleCenter;
        text->resizeTextForBestFit = true;
        text->resizeTextMinSize = 14;
        text->resizeTextMaxSize = 26;
        text->raycastTarget = false;
        // Hidden until SetPortInfo picks this side.
        label->SetActive(false);
        tag->tagAlignament.push_back({side.side, picture, text});
    }
    return tag;
}

} // namespace portolan
