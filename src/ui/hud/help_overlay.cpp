/*
 * Builds the help page once as a hidden full-screen object with two panels, and afterwards only
 * switches it on and off. The two chart functions supply rows of control and action, which
 * BuildChart lays out as pairs of labels. The texts are fetched during Build, so the labels keep
 * the language that was active then. Whether the page is shown is kept solely in the game object's
 * active flag.
 */
#include "ui/hud/help_overlay.h"

#include "localisation/text_loader_manager.h"
#include "platform/core/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "ui/hud/hud_icons.h"
#include "ui/hud/hud_widgets.h"

namespace portolan {

// The rows appear in this order, and their number sets the height of both panels in Build.
// Captions written here as literals stay the same in every language; the others are looked up by
// id.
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

// This chart shares the key chart's panel height, so it fits as long as it has no more rows than
// that one.
std::vector<std::pair<std::string, std::string>> HelpOverlay::GamepadChart() {
    auto text = [](const char* id) { return TextLoaderManager::GetText(id); };
    return {
        {text("PadLeftStick"), text("PadMainEngine")},
        {"RT / LT", text("PadMainEngine")},
        {text("PadRightStick"), text("PadHelm")},
        {text("PadShoulders"), text("PadThrusters")},
        {"A", text("KeyAnchor")},
        {"B", text("KeyHorn")},
        {"X", text("KeyLights")},
        {"Y", text("KeyCamera")},
        {"Start", text("KeyPause")},
    };
}

namespace {

// One chart: a title over rows of control and action, each shrinking to its box in the longer languages.
void BuildChart(GameObject& root, const char* name, Vector2 centre, float keyWidth, float actionWidth,
                const std::string& title, const std::vector<std::pair<std::string, std::string>>& chart,
                float panelHeight) {
    // Build uses the same 46 for the panel height, so the two values must change together or the
    // rows no longer fit the panel.
    const float rowHeight = 46;
    // The 100 is a 40 margin on each side plus a gap of 20 between the columns. Widths of 320 and
    // 500 make a panel 920 wide.
    const float width = 100 + keyWidth + actionWidth;
    GameObject* panel = HudWidgets::Panel(root, name, {0.5f, 0.5f}, centre, {width, panelHeight}, {0.5f, 0.5f});
    HudWidgets::Label(*panel, "Title", {0.5f, 1}, {0, -44}, {width - 80, 50}, title, 38, HudIcons::Brass());
    for (size_t i = 0; i < chart.size(); ++i) {
        // Rows are placed by their centres, measured down from the panel's top edge: the first at
        // -100, the next at -146.
        float y = -100 - rowHeight * float(i);
        Text* key = HudWidgets::Label(*panel, "Key", {0, 1}, {40 + keyWidth / 2, y}, {keyWidth, rowHeight},
                                      chart[i].first, 30, HudIcons::Amber(), TextAnchor::MiddleLeft);
        Text* action =
            HudWidgets::Label(*panel, "Action", {0, 1}, {60 + keyWidth + actionWidth / 2, y}, {actionWidth, rowHeight},
                              chart[i].second, 30, HudIcons::Ink(), TextAnchor::MiddleLeft);
        for (Text* text : {key, action}) {
            text->resizeTextForBestFit = true;
            text->resizeTextMinSize = 14;
            text->resizeTextMaxSize = 30;
        }
    }
}

} // namespace

HelpOverlay* HelpOverlay::Build(GameObject& parent) {
    GameObject* root = CreateUiObject("HelpOverlay", parent);
    RectTransform::Of(*root).SetStretch();
    auto* dim = root->AddComponent<Image>();
    dim->color = Color(0, 0, 0, 0.75f);
    // The dim layer is only drawn and takes no pointer hits from what lies beneath it.
    dim->raycastTarget = false;
    const auto keys = KeyChart();
    // Fourteen key rows give 120 + 46 * 14 = 764. The last row is centred at -698 and ends at
    // -721, which leaves 43 below it.
    const float height = 120 + 46 * float(keys.size());
    // The key chart on the left, the gamepad chart beside it, both within the 1920-wide reference.
    BuildChart(*root, "HelpPanel", {-410, 0}, 320, 500, TextLoaderManager::GetText("KeyboardChart"), keys, height);
    // The key panel spans -870 to 50 and this one, 780 wide, spans 70 to 850. That leaves 20
    // between them and keeps both within the 960 on each side of the centre.
    BuildChart(*root, "GamepadPanel", {460, 0}, 300, 380, TextLoaderManager::GetText("GamepadChart"), GamepadChart(),
               height);
    auto* overlay = root->AddComponent<HelpOverlay>();
    // Hidden only once it is fully built, so the caller receives a closed overlay and the first
    // Toggle opens it.
    root->SetActive(false);
    return overlay;
}

void HelpOverlay::Toggle() {
    Show(!IsShown());
}
void HelpOverlay::Show(bool visible) {
    gameObject().SetActive(visible);
}
// Reads the overlay's own flag, so it can report true while a parent object is inactive.
bool HelpOverlay::IsShown() const {
    return gameObject().activeSelf();
}

} // namespace portolan
