#include "ui/hud/help_overlay.h"

#include "localisation/text_loader_manager.h"
#include "platform/core/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "ui/hud/hud_icons.h"
#include "ui/hud/hud_widgets.h"

namespace portolan {

std::vector<std::pair<std::string, std::string>> HelpOverlay::KeyChart() {
    auto text = [](const char* id) { return TextLoaderManager::GetText(id); };
    return {
        {text("KeyLeftArrow"), text("KeySteerPort")},
        {text("KeyRightArrow") + " / D", text("KeySteerStarboard")},
        {text("KeyLeftShift"), text("KeyMainAhead")},
        {text("KeyLeftCtrl"), text("KeyMainAstern")},
        {"E / Q", text("KeyBowThruster")},
        {"D / A", text("KeySternThruster")},
        {text("KeySpace"), text("KeyAnchor")},
        {"C", text("KeyCamera")},
        {"L", text("KeyLights")},
        {"H", text("KeyHorn")},
        {"M", text("KeySeaMap")},
        {"P / Esc", text("KeyPause")},
        {"F11", text("KeyFullScreen")},
        {"F1", text("KeyShowChart")},
    };
}

HelpOverlay* HelpOverlay::Build(GameObject& parent) {
    GameObject* root = CreateUiObject("HelpOverlay", parent);
    RectTransform::Of(*root).SetStretch();
    auto* dim = root->AddComponent<Image>();
    dim->color = Color(0, 0, 0, 0.75f);
    dim->raycastTarget = false;
    const auto chart = KeyChart();
    float rowHeight = 46;
    float height = 120 + rowHeight * float(chart.size());
    GameObject* panel = HudWidgets::Panel(*root, "HelpPanel", {0.5f, 0.5f}, {0, 0}, {980, height}, {0.5f, 0.5f});
    HudWidgets::Label(*panel, "Title", {0.5f, 1}, {0, -44}, {900, 50}, TextLoaderManager::GetText("KeyboardChart"), 38,
                      HudIcons::Brass());
    for (size_t i = 0; i < chart.size(); ++i) {
        float y = -100 - rowHeight * float(i);
        Text* key = HudWidgets::Label(*panel, "Key", {0, 1}, {60 + 160, y}, {320, rowHeight}, chart[i].first, 30,
                                      HudIcons::Amber(), TextAnchor::MiddleLeft);
        Text* action = HudWidgets::Label(*panel, "Action", {0, 1}, {420 + 250, y}, {500, rowHeight}, chart[i].second,
                                         30, HudIcons::Ink(), TextAnchor::MiddleLeft);
        // The longer languages shrink to their box rather than lose words.
        for (Text* text : {key, action}) {
            text->resizeTextForBestFit = true;
            text->resizeTextMinSize = 14;
            text->resizeTextMaxSize = 30;
        }
    }
    auto* overlay = root->AddComponent<HelpOverlay>();
    root->SetActive(false);
    return overlay;
}

void HelpOverlay::Toggle() {
    Show(!IsShown());
}
void HelpOverlay::Show(bool visible) {
    gameObject().SetActive(visible);
}
bool HelpOverlay::IsShown() const {
    return gameObject().activeSelf();
}

} // namespace portolan
