#include "ui/hud/help_overlay.h"

#include "platform/core/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "ui/hud/hud_icons.h"
#include "ui/hud/hud_widgets.h"

namespace portolan {

const std::vector<std::pair<std::string, std::string>>& HelpOverlay::KeyChart() {
    static const std::vector<std::pair<std::string, std::string>> chart = {
        {"Left Arrow", "Steer to port"},
        {"Right Arrow / D", "Steer to starboard"},
        {"Left Shift", "Main engine ahead"},
        {"Left Ctrl", "Main engine astern"},
        {"E / Q", "Bow thruster to starboard / port"},
        {"D / A", "Stern thruster to starboard / port"},
        {"Space", "Drop the anchor (in the berth)"},
        {"C", "Next camera"},
        {"L", "Lights on / off"},
        {"H", "Horn"},
        {"M", "Sea map"},
        {"P / Esc", "Pause and go to the harbour"},
        {"F11", "Full screen"},
        {"F1", "Show / hide this chart"},
    };
    return chart;
}

HelpOverlay* HelpOverlay::Build(GameObject& parent) {
    GameObject* root = CreateUiObject("HelpOverlay", parent);
    RectTransform::Of(*root).SetStretch();
    auto* dim = root->AddComponent<Image>();
    dim->color = Color(0, 0, 0, 0.75f);
    dim->raycastTarget = false;
    const auto& chart = KeyChart();
    float rowHeight = 46;
    float height = 120 + rowHeight * float(chart.size());
    GameObject* panel = HudWidgets::Panel(*root, "HelpPanel", {0.5f, 0.5f}, {0, 0}, {980, height}, {0.5f, 0.5f});
    HudWidgets::Label(*panel, "Title", {0.5f, 1}, {0, -44}, {900, 50}, "KEYBOARD", 38, HudIcons::Brass());
    for (size_t i = 0; i < chart.size(); ++i) {
        float y = -100 - rowHeight * float(i);
        HudWidgets::Label(*panel, "Key", {0, 1}, {60 + 160, y}, {320, rowHeight}, chart[i].first, 30, HudIcons::Amber(),
                          TextAnchor::MiddleLeft);
        HudWidgets::Label(*panel, "Action", {0, 1}, {420 + 250, y}, {500, rowHeight}, chart[i].second, 30,
                          HudIcons::Ink(), TextAnchor::MiddleLeft);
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
