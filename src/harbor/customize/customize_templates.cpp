/*
 * Builds the hub and the three editors in code and registers each builder with the resources under
 * the interfaces path plus its interface name. A builder sets up the root, adds the screen
 * component, then lets the small helpers create the top bar, the panel and the controls, storing
 * the results in the component's references. The object names given here are what the screens
 * compare in PerformClickActions, so a name changed on one side breaks that button. Most labels
 * are created empty, and the screens write their texts and prices later.
 */
#include "harbor/customize/customize_templates.h"

#include "harbor/customize/customize_flags_interface.h"
#include "harbor/customize/customize_interface.h"
#include "harbor/customize/customize_paint_interface.h"
#include "harbor/customize/customize_text_interface.h"
#include "localisation/text_loader_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/resources.h"
#include "platform/ui/color_picker.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "ui/assets_loader_manager.h"
#include "ui/front/front_widgets.h"
#include "ui/hud/hud_icons.h"
#include "ui/hud/hud_widgets.h"
#include "ui/my_button.h"
#include "ui/screen_templates.h"

namespace portolan {
namespace {

// Canvas units of the 1920 x 1080 reference. The ship stays in view in the middle; the editors
// sit on the right, the top bar along the top.

/// A value with its currency glyph on a framed button: coins, credits, experience.
Text* Counter(GameObject& root, const char* name, float x, uint32_t icon) {
    // The name doubles as the click key: CustomizeScreen opens the shop or the statistics by it.
    // The button gets 0 for its own icon, as the glyph and the value are placed on it separately
    // below.
    MyButton* b = HudWidgets::IconButton(root, name, {0, 1}, {x, -60}, {300, 90}, 0, HudIcons::ButtonUp());
    Text* glyph = FrontWidgets::IconText(b->gameObject(), "Icon", {0, 0.5f}, {45, 0}, 48, icon, HudIcons::Brass());
    // Glyph and value let the pointer through, so a tap on them still reaches the button
    // underneath.
    glyph->raycastTarget = false;
    // Left empty here; RefreshTopBar writes the number when the screen starts and after a popup
    // closes.
    Text* value =
        FrontWidgets::FitLabel(b->gameObject(), "Value", {0.5f, 0.5f}, {25, 0}, {210, 70}, 44, HudIcons::Ink());
    value->raycastTarget = false;
    return value;
}

void TopBar(GameObject& root, CustomizeScreen& screen) {
    // Counters 300 wide at steps of 320 leave 20 units between them.
    screen.coinsValueText = Counter(root, "CoinsButton", 190, FrontWidgets::kCoin);
    screen.creditsValueText = Counter(root, "CreditsButton", 510, FrontWidgets::kCredit);
    screen.xpValueText = Counter(root, "ProgressButton", 830, FrontWidgets::kChart);
    // This button is handled in CustomizeScreen, while BackButton below is left to each screen,
    // because an editor may have to undo or save something first.
    HudWidgets::IconButton(root, "MainMenuButton", {1, 1}, {-80, -60}, {110, 100}, HudIcons::Ship,
                           HudIcons::ButtonUp());
    HudWidgets::IconButton(root, "BackButton", {0, 0}, {90, 80}, {130, 110}, HudIcons::CaretLeft, HudIcons::ButtonUp());
}

/// The framed panel on the right that holds an editor's controls.
GameObject* EditorPanel(GameObject& root, Vector2 size) {
    // Anchor and pivot both sit on the right edge, so the scaling below shrinks the panel towards
    // that edge and the 30 unit margin stays. A 680 x 760 panel then covers 544 x 608 units.
    GameObject* panel = HudWidgets::Panel(root, "EditorPanel", {1, 0.5f}, {-30, -20}, size, {1, 0.5f});
    // Drawn a little smaller towards the right edge, so more of the ship on the berth shows.
    panel->transform().SetLocalScale({0.8f, 0.8f, 1});
    return panel;
}

ColorPicker* Picker(GameObject& panel, Vector2 position) {
    GameObject* go = CreateUiObject("ColorPicker", panel);
    // Placed from the panel's centre. The picker has no colour or listener yet; the screen
    // supplies both through BindPicker.
    RectTransform::Of(*go).SetFixed({0.5f, 0.5f}, position, {600, 420});
    return go->AddComponent<ColorPicker>();
}

/// Left and right arrows around a label (the slot or the flag).
void Arrows(GameObject& parent, Vector2 position, float spread, Ref<GameObject>& left, Ref<GameObject>& right) {
    // The arrows sit `spread` units to either side of `position`. Both editors with shown code
    // look for exactly these two names, and the references let a screen hide the arrows.
    left = &HudWidgets::IconButton(parent, "LeftArrow", {0.5f, 0.5f}, {position.x - spread, position.y}, {100, 100},
                                   HudIcons::CaretLeft, HudIcons::ButtonUp())
                ->gameObject();
    right = &HudWidgets::IconButton(parent, "RightArrow", {0.5f, 0.5f}, {position.x + spread, position.y}, {100, 100},
                                    HudIcons::CaretRight, HudIcons::ButtonUp())
                 ->gameObject();
}

/// An apply button with its label, its price and the credit glyph beside the price.
struct PricedButton {
    // Plain pointers to objects owned by the scene tree; the struct only carries them from Priced
    // to the builder, which copies what its screen needs.
    GameObject* button;
    Text* label;
    Text* price;
    Text* symbol;
};
PricedButton Priced(GameObject& parent, const char* name, Vector2 position, Vector2 size) {
    // Created with an empty caption; the screen writes the label and the price.
    MyButton* b =
        ScreenTemplates::AddButton(parent, name, {0.5f, 0.5f}, position, size, "", FrontWidgets::ButtonFace());
    Text* label = FrontWidgets::LabelOf(*b);
    // The parts share the width by fractions. On a 520 wide button the label is 312 wide at 166.4
    // from the left edge, and the price is 114.4 wide at 114.4 from the right edge, which leaves
    // the last stretch for the credit glyph.
    RectTransform::Of(label->gameObject()).SetFixed({0, 0.5f}, {size.x * 0.32f, 0}, {size.x * 0.6f, size.y});
    label->fontSize = 40;
    Text* price = FrontWidgets::FitLabel(b->gameObject(), "Price", {1, 0.5f}, {-size.x * 0.22f, 0},
                                         {size.x * 0.22f, size.y * 0.8f}, 40, HudIcons::Brass());
    Text* symbol = FrontWidgets::IconText(b->gameObject(), "CreditSymbol", {1, 0.5f}, {-36, 0}, 40,
                                          FrontWidgets::kCredit, HudIcons::Brass());
    // None of the three may catch the pointer, or taps on the caption or price would miss the
    // button.
    for (Text* t : {label, price, symbol})
        t->raycastTarget = false;
    return {&b->gameObject(), label, price, symbol};
}

void RegisterHub() {
    Resources::RegisterTemplate(std::string(AssetsLoaderManager::kInterfacesPath) +
                                    std::string(ToString(GUIInterfaceNames::CustomizeInterface)),
                                [](GameObject& root) {
                                    ScreenTemplates::SetupInterfaceRoot(root);
                                    // The component has to exist before TopBar, which stores the
                                    // counters in it.
                                    auto* hub = root.AddComponent<CustomizeInterface>();
                                    TopBar(root, *hub);
                                    GameObject* panel = EditorPanel(root, {640, 560});
                                    // Just the label is kept: the screen needs it for the
                                    // localised caption and recognises the button itself by name.
                                    // The three buttons stand 170 units apart.
                                    hub->textText = FrontWidgets::LabelOf(*FrontWidgets::MainButton(
                                        *panel, "CustomizeTextButton", {0, 170}, FrontWidgets::kInfo));
                                    hub->paintText = FrontWidgets::LabelOf(*FrontWidgets::MainButton(
                                        *panel, "CustomizePaintButton", {0, 0}, HudIcons::Fuel));
                                    hub->flagsText = FrontWidgets::LabelOf(*FrontWidgets::MainButton(
                                        *panel, "CustomizeFlagsButton", {0, -170}, HudIcons::Ship));
                                });
}

void RegisterPaint() {
    Resources::RegisterTemplate(std::string(AssetsLoaderManager::kInterfacesPath) +
                                    std::string(ToString(GUIInterfaceNames::CustomizePaintInterface)),
                                [](GameObject& root) {
                                    ScreenTemplates::SetupInterfaceRoot(root);
                                    auto* paint = root.AddComponent<CustomizePaintInterface>();
                                    TopBar(root, *paint);
                                    GameObject* panel = EditorPanel(root, {680, 760});
                                    // Measured from the panel's top edge, unlike the arrows. In a
                                    // panel 760 high the centre lies 380 below the top, so y = 310
                                    // from the centre and -70 from the top are the same line.
                                    paint->slotText = HudWidgets::Label(*panel, "SlotText", {0.5f, 1}, {0, -70},
                                                                        {360, 80}, "", 44, HudIcons::Ink());
                                    Arrows(*panel, {0, 310}, 230, paint->arrowLeft, paint->arrowRight);
                                    paint->colorPicker = Picker(*panel, {0, 20});
                                    PricedButton apply = Priced(*panel, "ApplyTextColorButton", {0, -300}, {520, 110});
                                    // Button, label, price and symbol are all kept, because
                                    // SetApplyEnabled switches the button and fades the other
                                    // three together.
                                    paint->buyColorTextButton = apply.button;
                                    paint->applyText = apply.label;
                                    paint->applyColorPriceText = apply.price;
                                    paint->coinsSymbolImage = apply.symbol;
                                    // The panel's own background image, not a new one.
                                    paint->colorTextBgImage = panel->GetComponent<Image>();
                                });
}

void RegisterText() {
    Resources::RegisterTemplate(
        std::string(AssetsLoaderManager::kInterfacesPath) +
            std::string(ToString(GUIInterfaceNames::CustomizeTextInterface)),
        [](GameObject& root) {
            ScreenTemplates::SetupInterfaceRoot(root);
            auto* text = root.AddComponent<CustomizeTextInterface>();
            TopBar(root, *text);
            GameObject* panel = EditorPanel(root, {680, 900});
            // Same line as the arrows below: half of the 900 high panel is 450, and 450 - 60 =
            // 390.
            text->slotText =
                HudWidgets::Label(*panel, "SlotText", {0.5f, 1}, {0, -60}, {360, 70}, "", 42, HudIcons::Ink());
            Arrows(*panel, {0, 390}, 230, text->arrowLeft, text->arrowRight);

            // The one-line entry for the hull's name.
            GameObject* field = CreateUiObject("InputField", *panel);
            // Hangs from the panel's top edge, 160 down to its middle line.
            RectTransform::Of(*field).SetFixed({0.5f, 1}, {0, -160}, {600, 100});
            field->AddComponent<Image>()->color = Color(0.95f, 0.93f, 0.86f, 1);
            auto* input = field->AddComponent<InputField>();
            Text* typed = HudWidgets::Label(*field, "Text", {0.5f, 0.5f}, {0, 0}, {560, 90}, "", 48,
                                            Color(0.1f, 0.12f, 0.18f, 1), TextAnchor::MiddleLeft);
            // The field needs its text component handed over; typed text and hint share one
            // rectangle and alignment, so the hint stands where typing begins.
            input->SetTextComponent(typed);
            // This text is looked up when the screen is built, unlike the labels created empty.
            Text* hint = HudWidgets::Label(*field, "Placeholder", {0.5f, 0.5f}, {0, 0}, {560, 90},
                                           TextLoaderManager::GetText(TextIds::Write), 44,
                                           Color(0.45f, 0.47f, 0.52f, 1), TextAnchor::MiddleLeft);
            input->SetPlaceholder(hint);
            text->inputField = input;

            // Apply spans -290 to 80 and discard 90 to 310 around the panel's centre, which leaves
            // 10 units between them. A change to one width means moving the other.
            PricedButton applyText = Priced(*panel, "ApplyTextButton", {-105, 220}, {370, 100});
            text->buyTextButton = applyText.button;
            text->applyText = applyText.label;
            text->changeTextPriceText = applyText.price;
            MyButton* discard = ScreenTemplates::AddButton(*panel, "DiscardTextButton", {0.5f, 0.5f}, {200, 220},
                                                           {220, 100}, "", FrontWidgets::CloseFace());
            text->discardTextButton = &discard->gameObject();
            text->discardText = FrontWidgets::LabelOf(*discard);
            text->discardText->fontSize = 36;

            text->colorPicker = Picker(*panel, {0, -50});
            // A second priced button, separate from the one for the name: lettering and its colour
            // have their own names and prices. Only this one's credit symbol is stored on the
            // screen.
            PricedButton applyColor = Priced(*panel, "ApplyTextColorButton", {0, -350}, {520, 100});
            text->buyColorTextButton = applyColor.button;
            text->applyColorTextText = applyColor.label;
            text->applyColorPriceText = applyColor.price;
            text->coinsSymbolImage = applyColor.symbol;
        });
}

void RegisterFlags() {
    Resources::RegisterTemplate(std::string(AssetsLoaderManager::kInterfacesPath) +
                                    std::string(ToString(GUIInterfaceNames::CustomizeFlagsInterface)),
                                [](GameObject& root) {
                                    ScreenTemplates::SetupInterfaceRoot(root);
                                    auto* flags = root.AddComponent<CustomizeFlagsInterface>();
                                    TopBar(root, *flags);
                                    GameObject* panel = EditorPanel(root, {680, 560});
                                    GameObject* picture = CreateUiObject("FlagImage", *panel);
                                    // At 288 wide the picture reaches 144 to each side; arrows 100
                                    // wide at a spread of 240 begin at 190, so 46 units stay free.
                                    RectTransform::Of(*picture).SetFixed({0.5f, 0.5f}, {0, 110}, {288, 192});
                                    flags->flagImage = picture->AddComponent<Image>();
                                    flags->flagImage->raycastTarget = false;
                                    Arrows(*panel, {0, 110}, 240, flags->arrowLeft, flags->arrowRight);
                                    PricedButton apply = Priced(*panel, "ApplyFlagButton", {-95, -130}, {390, 110});
                                    // The symbol is not stored, since this editor hides the whole
                                    // button for an owned flag instead of fading its parts.
                                    flags->applyFlagButton = apply.button;
                                    flags->applyText = apply.label;
                                    flags->flagPriceText = apply.price;
                                    // Discard starts at x = 100, exactly where the 390 wide apply
                                    // button centred on -95 ends, so widening either makes them
                                    // overlap.
                                    MyButton* discard = ScreenTemplates::AddButton(
                                        *panel, "DiscardFlagButton", {0.5f, 0.5f}, {205, -130}, {210, 110}, "",
                                        FrontWidgets::CloseFace());
                                    flags->discardFlagButton = &discard->gameObject();
                                    flags->discardText = FrontWidgets::LabelOf(*discard);
                                    flags->discardText->fontSize = 36;
                                });
}

} // namespace

void RegisterCustomizeTemplates() {
    // Each call uses its own interface name as key, so the four can run in any order, but a screen
    // can be built from its template only once its call has run.
    RegisterHub();
    RegisterPaint();
    RegisterText();
    RegisterFlags();
}

} // namespace portolan
