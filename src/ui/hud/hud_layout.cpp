/*
 * Builds the console and the two photo overlays as trees of UI objects and hands the finished
 * widgets to the components that run them. RegisterTemplates ties each builder to a resource path;
 * a builder runs later, with the root object it is to fill. BuildInGameInterface creates
 * InGameInterface first, then fills its fields section by section, and finishes with the button
 * list, the key chart and the shortcuts, which need the earlier parts. Creation order also matters
 * on screen, since later siblings lie over earlier ones. Positions are offsets from an anchor
 * corner, so negative y runs down from the top.
 */
#include "ui/hud/hud_layout.h"

#include "cameras/camera_input.h"
#include "input/acceleration_script.h"
#include "localisation/text_loader_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/resources.h"
#include "platform/core/transform.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "ui/hud/help_overlay.h"
#include "ui/hud/hud_icons.h"
#include "ui/hud/hud_pulse.h"
#include "ui/hud/hud_shortcuts.h"
#include "ui/hud/hud_widgets.h"
#include "ui/hud/in_game_interface.h"
#include "ui/hud/make_screenshot.h"
#include "ui/hud/share_screenshot.h"
#include "ui/hud/throttle_lever.h"
#include "ui/my_button.h"
#include "ui/radar/radar_layout.h"
#include "ui/radar/radar_manager.h"
#include "ui/screen_templates.h"

namespace portolan {
namespace {

// Spacing shared by the button row and the radar column. Buttons are 104 wide with 14 between
// them, so neighbours sit 118 apart.
constexpr float kMargin = 24;
constexpr float kButton = 104;
constexpr float kStep = kButton + 14;

// Packs a button with its two faces for InGameInterface's button list. Pass `switchable` as false
// to opt out; the light and anchor buttons do so.
ButtonProperties Entry(MyButton* button, const Sprite& up, const Sprite& down, bool switchable = true) {
    ButtonProperties p;
    p.button = button;
    p.upSprite = up;
    p.downSprite = down;
    p.switchable = switchable;
    return p;
}

/// One engine's read-out: name, lamp and RPM on a line, the lever below or beside it.
EngineProperties Engine(GameObject& panel, const std::string& prefix, Vector2 nameAt, Vector2 ledAt, Vector2 rpmAt,
                        Vector2 orderAt, Slider* lever, bool thruster) {
    // Positions are measured from the panel's top left corner. The texts start empty, apart from
    // an RPM of 0, and the returned structure carries pointers to them so that they can be updated
    // later.
    EngineProperties e;
    e.thruster = thruster;
    // The main engine's order label is narrower because it must fit between the divider and the
    // panel's right edge: centred at 561 and 190 wide, it runs from 466 to 656 in a panel of 660.
    e.order = HudWidgets::Label(panel, prefix + "Order", {0, 1}, orderAt, {thruster ? 300.0f : 190.0f, 28}, "", 22,
                                HudIcons::Amber());
    e.name = HudWidgets::Label(panel, prefix + "Name", {0, 1}, nameAt, {150, 36}, "", 28, HudIcons::Ink());
    e.leverLED = HudWidgets::Lamp(panel, prefix + "LED", {0, 1}, ledAt, 34);
    e.rpm = HudWidgets::Label(panel, prefix + "Rpm", {0, 1}, rpmAt, {140, 36}, "0", 30, HudIcons::Lcd());
    e.moveLEDSprite = HudIcons::LedMove();
    e.stopLEDSprite = HudIcons::LedStop();
    // The lever must already exist, as both components go on its own object. The script is added
    // first because ThrottleLever is bound to the slider and the script together.
    auto* script = lever->gameObject().AddComponent<AccelerationScript>();
    lever->gameObject().AddComponent<ThrottleLever>()->Bind(lever, script);
    e.accScript = script;
    return e;
}

// Places a direction mark beside a lever. The mark is a plain icon with no button, so the lever
// does the work.
void Caret(GameObject& parent, uint32_t icon, Vector2 anchor, Vector2 at) {
    GameObject* holder = CreateUiObject("Caret", parent);
    RectTransform::Of(*holder).SetFixed(anchor, at, {40, 40});
    HudWidgets::Icon(*holder, icon, {40, 40}, 34, HudIcons::Brass());
}

} // namespace

void HudLayout::BuildInGameInterface(GameObject& root) {
    ScreenTemplates::SetupInterfaceRoot(root, true);
    auto* hud = root.AddComponent<InGameInterface>();
    const Sprite& up = HudIcons::ButtonUp();
    const Sprite& down = HudIcons::ButtonDown();

    // The camera's drag and pinch area: the whole screen, behind every other control, so a drag that
    // starts on a lever, the wheel or a button never turns the view.
    GameObject* cameraArea = CreateUiObject(CameraInput::rotateZoomCameraButton, root);
    // Anchors on opposite corners with zero offsets make the area follow the root's size. Keep
    // this the first control created: siblings added later lie above it, and moving it down would
    // put it over them.
    RectTransform& areaRect = RectTransform::Of(*cameraArea);
    areaRect.SetAnchors({0, 0}, {1, 1});
    areaRect.SetOffsetMin({0, 0});
    areaRect.SetOffsetMax({0, 0});
    // Fully transparent, so the view shows through, while the button still has a graphic on its
    // object to receive the pointer.
    cameraArea->AddComponent<Image>()->color = Color(0, 0, 0, 0);
    cameraArea->AddComponent<MyButton>();

    // Status: speed read-out and the hull and fuel bars, top left.
    GameObject* status = HudWidgets::Panel(root, "StatusPanel", {0, 1}, {kMargin, -kMargin}, {640, 176}, {0, 1});
    GameObject* lcd = CreateUiObject("SpeedDisplay", *status);
    // Widgets without an explicit pivot are placed by their centre: at x = 128 and 220 wide, the
    // display covers 18 to 238 and leaves the rest of the panel to the bars.
    RectTransform::Of(*lcd).SetFixed({0, 0.5f}, {128, 0}, {220, 148});
    auto* lcdBack = lcd->AddComponent<Image>();
    lcdBack->sprite = HudIcons::Track();
    lcdBack->type = Image::Type::Sliced;
    Text* speed = HudWidgets::Label(*lcd, "SpeedText", {0.5f, 0.5f}, {0, 0}, {210, 140}, "0\nKN", 56, HudIcons::Lcd());
    speed->lineSpacing = 0.95f;
    hud->speedText = speed;
    // Builds one gauge: an icon on the left, a name, and a bar under the name. `y` is the centre
    // of the name; the icon and bar hang 26 and 32 below it. The gauge is 320 wide around x = 460,
    // so it ends at 620 of the panel's 640.
    auto bar = [&](const std::string& prefix, uint32_t icon, float y) {
        GameObject* holder = CreateUiObject(prefix + "Icon", *status);
        RectTransform::Of(*holder).SetFixed({0, 1}, {270, y - 26}, {44, 44});
        HudWidgets::Icon(*holder, icon, {44, 44}, 36, HudIcons::Brass());
        ConsumableProperties c;
        c.name = HudWidgets::Label(*status, prefix + "Name", {0, 1}, {460, y}, {320, 32}, "", 24, HudIcons::Dim(),
                                   TextAnchor::MiddleLeft);
        c.slider = HudWidgets::Bar(*status, prefix + "Bar", {0, 1}, {460, y - 32}, {320, 28},
                                   ConsumableProperties::StateColor(1));
        // Keeps the fill's image so that its colour can be changed later. A bar without a fill
        // rectangle leaves `fill` at its default, so readers should allow for that.
        if (RectTransform* fill = c.slider->fillRect()) c.fill = fill->gameObject().GetComponent<Image>();
        return c;
    };
    // The two gauges are 74 apart. The lower bar is centred at -142 and 28 high, so it ends at
    // -156, inside the panel's height of 176.
    hud->damageProperties = bar("Damage", HudIcons::Hull, -36);
    hud->fuelProperties = bar("Fuel", HudIcons::Fuel, -110);

    // Ship's buttons under the status panel.
    float rowY = -kMargin - 176 - 16 - kButton / 2;
    // Centre of column i: 76 for the first button, 194 for the second, 548 for the fifth.
    auto rowX = [](int i) { return kMargin + kButton / 2 + kStep * float(i); };
    MyButton* lights = HudWidgets::IconButton(root, "LightsButton", {0, 1}, {rowX(0), rowY}, {kButton, kButton},
                                              HudIcons::Lights, up, "L");
    MyButton* horn = HudWidgets::IconButton(root, "HornButton", {0, 1}, {rowX(1), rowY}, {kButton, kButton},
                                            HudIcons::Horn, up, "H");
    MyButton* camera = HudWidgets::IconButton(root, "CameraButton", {0, 1}, {rowX(2), rowY}, {kButton, kButton},
                                              HudIcons::CameraSwitch, up, "C");
    hud->cameraNumberText =
        HudWidgets::Label(camera->gameObject(), "CameraNumber", {0, 1}, {20, -20}, {32, 32}, "1", 24, HudIcons::Lcd());
    MyButton* shot = HudWidgets::IconButton(root, "TakeScreenshot", {0, 1}, {rowX(3), rowY}, {kButton, kButton},
                                            HudIcons::Screenshot, up);
    MyButton* help = HudWidgets::IconButton(root, "HelpButton", {0, 1}, {rowX(4), rowY}, {kButton, kButton},
                                            HudIcons::Help, up, "F1");

    // Radar and its buttons, top right.
    MyButton* pause = HudWidgets::IconButton(root, "PauseButton", {1, 1}, {-kMargin, -kMargin}, {kButton, kButton},
                                             HudIcons::Pause, up, "P", {1, 1});
    // The column hangs from its top right corners (pivot 1, 1), so each lower button just
    // subtracts another kStep: -142 here, then -260 and -378.
    MyButton* zoomIn = HudWidgets::IconButton(root, "ZoomInButton", {1, 1}, {-kMargin, -kMargin - kStep},
                                              {kButton, kButton}, HudIcons::ZoomIn, up, {}, {1, 1});
    MyButton* zoomOut = HudWidgets::IconButton(root, "ZoomOutButton", {1, 1}, {-kMargin, -kMargin - 2 * kStep},
                                               {kButton, kButton}, HudIcons::ZoomOut, up, {}, {1, 1});
    MyButton* map = HudWidgets::IconButton(root, "RadarButton", {1, 1}, {-kMargin, -kMargin - 3 * kStep},
                                           {kButton, kButton}, HudIcons::Map, up, "M", {1, 1});
    GameObject* radar = CreateUiObject("RadarPanel", root);
    RectTransform::Of(*radar).SetFixed({1, 1}, {-kMargin - kStep - 10, -kMargin}, {360, 360}, {1, 1});
    // The size passed here must match the 360 x 360 rectangle set just above. The panel's right
    // edge is at -152 and the button column reaches -128, which leaves a gap of 24.
    hud->radarManager = RadarLayout::Build(*radar, 360);

    // Steering, bottom left: the wheel or the two turn buttons, as the scheme wants.
    GameObject* wheel = CreateUiObject("SteeringWheel", root);
    // Covers 40 to 380 in both directions. The turn buttons below occupy the same corner, so the
    // wheel and the buttons are meant to be shown in turn; all three are built active, and the
    // interface gets their objects so it can switch them.
    RectTransform::Of(*wheel).SetFixed({0, 0}, {40 + 170, 40 + 170}, {340, 340});
    auto* wheelImage = wheel->AddComponent<Image>();
    wheelImage->sprite = HudIcons::Wheel();
    auto* wheelButton = wheel->AddComponent<MyButton>();
    // The wheel is assembled by hand rather than by IconButton, so the button has to be told which
    // image it drives.
    wheelButton->SetTargetGraphic(wheelImage);
    MyButton* turnLeft =
        HudWidgets::IconButton(root, "TurnLeft", {0, 0}, {40 + 85, 40 + 85}, {170, 170}, HudIcons::TurnLeft, up);
    MyButton* turnRight = HudWidgets::IconButton(root, "TurnRight", {0, 0}, {40 + 85 + 200, 40 + 85}, {170, 170},
                                                 HudIcons::TurnRight, up);
    hud->steeringWheelButton = wheel;
    hud->arrowLeftButton = &turnLeft->gameObject();
    hud->arrowRightButton = &turnRight->gameObject();

    // Radio, speed boost and anchor, bottom centre.
    MyButton* radio =
        HudWidgets::IconButton(root, "RadioButton", {0.5f, 0}, {-200, 40 + 60}, {120, 120}, HudIcons::Radio, up);
    // The three buttons have different sizes but share a baseline: each y is 40 plus half the
    // height. Horizontally they cover -260 to -140, -110 to 30 and 65 to 235 around the middle.
    MyButton* boost = HudWidgets::IconButton(root, "SpeedBoostButton", {0.5f, 0}, {-40, 40 + 70}, {140, 140},
                                             HudIcons::SpeedBoost, HudIcons::ButtonGold());
    boost->gameObject().AddComponent<HudPulse>();
    MyButton* anchor = HudWidgets::IconButton(root, "AncoraButton", {0.5f, 0}, {150, 40 + 85}, {170, 170},
                                              HudIcons::Anchor, HudIcons::ButtonPlain(), "Space");
    anchor->gameObject().AddComponent<HudPulse>()->amplitude = 0.06f;
    // The anchor waits for the berth: the controller enables it.
    anchor->SetInteractable(false);
    // "Space" is longer than the one-letter hints, so the plate and its text are both widened to
    // 84. Either may be absent, in which case it is skipped.
    if (Transform* hint = anchor->transform().Find("KeyHint")) {
        RectTransform::Of(hint->gameObject()).SetSizeDelta({84, 30});
        if (Transform* key = hint->Find("Key")) RectTransform::Of(key->gameObject()).SetSizeDelta({84, 30});
    }
    // The anchor's face is pale, so its icon is made dark to stand out.
    if (Transform* icon = anchor->transform().Find("Icon"))
        if (auto* t = icon->gameObject().GetComponent<Text>()) t->color = Color(0.1f, 0.12f, 0.16f, 1);
    hud->radioButton = radio;
    hud->speedBoostButton = boost;
    hud->ancoraButton = anchor;
    // The boost button is left out of the button list below and has three faces of its own
    // instead. It is built with the gold one, so it starts out looking like something to buy.
    hud->speedBoostToBuySprite = HudIcons::ButtonGold();
    hud->speedBoostInactiveSprite = up;
    hud->speedBoostActiveSprite = HudIcons::ButtonActive();

    // Engine telegraph, bottom right: the two side thrusters on the left, the main engine on the right.
    GameObject* engines = HudWidgets::Panel(root, "EnginePanel", {1, 0}, {-kMargin, kMargin}, {660, 340}, {1, 0});
    // The levers are created before the read-outs because Engine attaches its components to them.
    // The thruster levers lie flat, 340 wide; the main one stands upright, 180 high, and is
    // anchored to the panel's bottom.
    Slider* front = HudWidgets::Lever(*engines, "FrontEngineSlider", {0, 1}, {230, -92}, {340, 40}, false);
    Slider* back = HudWidgets::Lever(*engines, "BackEngineSlider", {0, 1}, {230, -250}, {340, 40}, false);
    Slider* main = HudWidgets::Lever(*engines, "MainEngineSlider", {0, 0}, {552, 36 + 90}, {44, 180}, true);
    // The two thruster blocks share one arrangement, with the second name and lever 158 lower than
    // the first. Moving a lever means moving its carets below too.
    hud->frontEngine = Engine(*engines, "FrontEngine", {95, -32}, {196, -32}, {300, -32}, {230, -153}, front, true);
    hud->backEngine = Engine(*engines, "BackEngine", {95, -190}, {196, -190}, {300, -190}, {230, -310}, back, true);
    // The main engine's column stays right of the divider at 462. Its order label ends 118 below
    // the panel's top and the lever begins at 340 - 216 = 124, so the two just clear each other.
    hud->mainEngine = Engine(*engines, "MainEngine", {552, -30}, {500, -72}, {590, -72}, {561, -104}, main, false);
    Caret(*engines, HudIcons::CaretLeft, {0, 1}, {34, -92});
    Caret(*engines, HudIcons::CaretRight, {0, 1}, {426, -92});
    Caret(*engines, HudIcons::CaretLeft, {0, 1}, {34, -250});
    Caret(*engines, HudIcons::CaretRight, {0, 1}, {426, -250});
    // These two are anchored to the bottom, like the main lever, and sit to its left near its two
    // ends.
    Caret(*engines, HudIcons::CaretUp, {0, 0}, {494, 200});
    Caret(*engines, HudIcons::CaretDown, {0, 0}, {494, 52});
    GameObject* divider = CreateUiObject("Divider", *engines);
    RectTransform::Of(*divider).SetFixed({0, 0.5f}, {462, 0}, {3, 300});
    auto* dividerImage = divider->AddComponent<Image>();
    dividerImage->color = Color(0.72f, 0.58f, 0.32f, 0.6f);
    // A mere line, so it must not catch presses meant for what lies around it.
    dividerImage->raycastTarget = false;

    // Message box: slides in from above the top edge.
    GameObject* holder = CreateUiObject("MessageBoxHolder", root);
    // A zero-size holder at the middle of the screen, so the box's y is counted from the centre
    // rather than from the top edge.
    RectTransform::Of(*holder).SetFixed({0.5f, 0.5f}, {0, 0}, {0, 0});
    GameObject* box = HudWidgets::Panel(*holder, "MessageBox", {0.5f, 0.5f}, {0, InGameInterface::kMessageHiddenY},
                                        {600, 124}, {0.5f, 0.5f});
    // Starts the box at the hidden height, the same value given to the panel above, so that no
    // message is in view when the console appears.
    box->transform().SetLocalPosition(Vector3(0, InGameInterface::kMessageHiddenY, 0));
    Text* message = HudWidgets::Label(*box, "MessageText", {0, 0.5f}, {254, 0}, {480, 108}, "", 30, HudIcons::Ink());
    message->horizontalOverflow = Text::HorizontalWrapMode::Wrap;
    // Long messages wrap first and then shrink, down to size 20; short ones may grow to 32. The
    // size of 30 given to the label is thus a starting value.
    message->resizeTextForBestFit = true;
    message->resizeTextMinSize = 20;
    message->resizeTextMaxSize = 32;
    MyButton* sos = HudWidgets::IconButton(*box, "SosButton", {1, 0.5f}, {-62, 0}, {100, 100}, HudIcons::Sos,
                                           HudIcons::ButtonPlain());
    // The pale face takes the red tint well, where a dark one would turn muddy. This counts on
    // IconButton having put an Image on the button's own object.
    sos->gameObject().GetComponent<Image>()->color = Color(0.92f, 0.22f, 0.2f, 1);
    // Hidden from the start, so a plain message shows no SOS button. The interface gets the object
    // itself, which lets it switch the button on.
    sos->gameObject().SetActive(false);
    hud->messageBox = box;
    hud->messageText = message;
    hud->sosButton = &sos->gameObject();
    MyButton* sosTest =
        HudWidgets::IconButton(root, "SOSButtonTesting", {0.5f, 1}, {0, -40}, {80, 80}, HudIcons::Sos, up);
    hud->sosButtonTesting = &sosTest->gameObject();

    // Buttons whose faces are handled together. The anchor has the same plain face for both
    // states, so a press does not change its picture and its look is left to the tint. The wheel,
    // the boost and the two SOS buttons are not in the list.
    hud->buttonsList = {
        Entry(lights, up, down, false),
        Entry(horn, up, down),
        Entry(camera, up, down),
        Entry(shot, up, down),
        Entry(help, up, down),
        Entry(pause, up, down),
        Entry(zoomIn, up, down),
        Entry(zoomOut, up, down),
        Entry(map, up, down),
        Entry(radio, up, down),
        Entry(turnLeft, up, down),
        Entry(turnRight, up, down),
        Entry(anchor, HudIcons::ButtonPlain(), HudIcons::ButtonPlain(), false),
    };

    // Built after the controls, so the chart lies over them when shown.
    HelpOverlay* chart = HelpOverlay::Build(root);
    // Bound at the end, when the interface's fields and button list are filled.
    root.AddComponent<HudShortcuts>()->Bind(hud, chart);
    // The handler holds a Ref and tests it on every click, so a click after the chart is gone does
    // nothing instead of using a dead pointer.
    if (help)
        help->onClick.Subscribe([ref = Ref<HelpOverlay>(chart)](int) {
            if (ref) ref->Toggle();
        });
}

// Fills the root with a shutter button at the bottom centre and the camera number beside it. Only
// the number is stored on the component; the button is left to be reached through its name, so
// keep that name.
void HudLayout::BuildMakeScreenshot(GameObject& root) {
    RectTransform::Of(root).SetStretch();
    auto* overlay = root.AddComponent<MakeScreenshot>();
    HudWidgets::IconButton(root, "TakeScreenshot", {0.5f, 0}, {0, 150}, {150, 150}, HudIcons::Screenshot,
                           HudIcons::ButtonPlain());
    overlay->cameraNumberText =
        HudWidgets::Label(root, "CameraNumberText", {0.5f, 0}, {140, 150}, {80, 60}, "1", 40, HudIcons::Ink());
}

// Covers the screen with a dark sheet, sets the framed picture on it and puts three actions
// underneath. The frame is raised by 70 to make room for them: it ends at -280 and the buttons
// begin at -332.
void HudLayout::BuildShareScreenshot(GameObject& root) {
    RectTransform::Of(root).SetStretch();
    auto* dim = root.AddComponent<Image>();
    dim->color = Color(0, 0, 0, 0.72f);
    auto* share = root.AddComponent<ShareScreenshot>();
    GameObject* frame = HudWidgets::Panel(root, "PictureFrame", {0.5f, 0.5f}, {0, 70}, {1200, 700}, {0.5f, 0.5f});
    GameObject* picture = CreateUiObject("Picture", *frame);
    // 50 less than the frame both ways, which leaves an even border of 25 around the picture.
    RectTransform::Of(*picture).SetFixed({0.5f, 0.5f}, {0, 0}, {1150, 650});
    auto* image = picture->AddComponent<Image>();
    // Grey stands in until a picture is put into this image through `displayImage`.
    image->color = Color(0.2f, 0.2f, 0.2f, 1);
    share->displayImage = image;
    // Makes one wide button holding both an icon and a caption. The buttons are not stored on the
    // component, so the name is what tells them apart.
    auto action = [&](const char* name, float x, uint32_t icon, const char* textId, const Sprite& face) {
        MyButton* b = HudWidgets::IconButton(root, name, {0.5f, 0.5f}, {x, -380}, {260, 96}, icon, face);
        // The icon moves 80 to the left to make room for the caption, which covers -55 to 115 of a
        // button reaching from -130 to 130.
        if (Transform* t = b->transform().Find("Icon"))
            RectTransform::Of(t->gameObject()).SetAnchoredPosition({-80, 0});
        // The caption is looked up once, while the overlay is being built, in the language set at
        // that moment.
        HudWidgets::Label(b->gameObject(), "Label", {0.5f, 0.5f}, {30, 0}, {170, 60},
                          TextLoaderManager::GetText(textId), 30, HudIcons::Ink());
    };
    // Centres 300 apart with a width of 260 leave gaps of 40. Sharing gets the green face to stand
    // out from the other two.
    action("ShareButton", -300, HudIcons::Share, "Share", HudIcons::ButtonActive());
    action("SaveButton", 0, HudIcons::Save, "Save", HudIcons::ButtonUp());
    action("DiscardButton", 300, HudIcons::Discard, "Discard", HudIcons::ButtonUp());
}

// Nothing is built here: each path is tied to a function that fills whatever root it is given. The
// lambdas capture nothing, so they stay valid however long they are kept.
void HudLayout::RegisterTemplates() {
    Resources::RegisterTemplate(kInterfacePath, [](GameObject& root) { BuildInGameInterface(root); });
    Resources::RegisterTemplate(kMakeScreenshotPath, [](GameObject& root) { BuildMakeScreenshot(root); });
    Resources::RegisterTemplate(kShareScreenshotPath, [](GameObject& root) { BuildShareScreenshot(root); });
}

} // namespace portolan
