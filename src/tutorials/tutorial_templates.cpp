/*
 * Builds the first-run tutorial popups in code and registers each builder with Resources under a
 * "Popups/" path, so registration itself creates no objects. When a path is instantiated, its
 * builder receives the root object. BasePopup has to run first, because it prepares the root and
 * adds the popup component; the other helpers then hang labels, buttons and hands on the root and
 * record them on that component, texts beside their ids and hands beside their targets. Plain
 * steps share RegisterStep, while the radar legend, the control choice and the pause popup have
 * builders of their own.
 */
#include "tutorials/tutorial_templates.h"

#include <memory>
#include <string>

#include "common/screen_names.h"
#include "platform/anim/animation_clip.h"
#include "platform/anim/animator.h"
#include "platform/anim/animator_controller.h"
#include "platform/core/game_object.h"
#include "platform/core/resources.h"
#include "platform/core/transform.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "tutorials/tutorial_control_select.h"
#include "tutorials/tutorial_pause_popup.h"
#include "tutorials/tutorial_popup.h"
#include "ui/hud/hud_icons.h"
#include "ui/my_button.h"
#include "ui/radar/radar_pictures.h"
#include "ui/screen_templates.h"

namespace portolan {
namespace {

using HandTarget = TutorialPopup::HandTarget;

constexpr Color kTutorialInk(0.12f, 0.14f, 0.2f, 1);
constexpr Color kTutorialTitle(0.10f, 0.30f, 0.52f, 1);
constexpr Color kHandGreen(0.22f, 0.78f, 0.35f, 1);
constexpr Color kHandPlain(1.0f, 0.86f, 0.45f, 1);
// Stands in for a picture on the legend's "Path" row, the one mark without a sprite.
constexpr Color kRouteColour(1.0f, 0.55f, 0.1f, 0.95f);
constexpr Vector2 kTutorialBox{980, 440};
// The glyph constants are code points of the icon font: a Text shows them through HudIcons::Glyph
// and needs HudIcons::IconFont() set as its font.
constexpr uint32_t kHandDown = 0xf0a7;      // hand-o-down
constexpr uint32_t kMobileGlyph = 0xf10b;   // mobile
constexpr uint32_t kKeyboardGlyph = 0xf11c; // keyboard
constexpr uint32_t kArrowsGlyph = 0xf07e;   // arrows-h
constexpr uint32_t kWheelGlyph = 0xf1cd;    // life ring, the nearest to a ship's wheel

/// The hand's "Green" state: a slow nod towards the control, in real time over a paused game.
std::shared_ptr<const AnimatorController> HandController() {
    // Built on the first call and then shared by the green hands; it is const because a change
    // would reach all of them.
    static const std::shared_ptr<const AnimatorController> controller = [] {
        auto c = std::make_shared<AnimatorController>();
        AnimationClip nod("Green", true);
        // Over 0.8 seconds the hand squashes and recovers. At 0.4 s its 130 x 150 box measures
        // 149.5 x 132, and since the pivot is at the bottom the fingertip stays on the control.
        // The first and last keys are equal, so a repeat shows no jump.
        nod.AddTrack(TrackProperty::LocalScale)
            .AddKey(0, Vector3{1, 1, 1})
            .AddKey(0.4f, Vector3{1.15f, 0.88f, 1})
            .AddKey(0.8f, Vector3{1, 1, 1})
            .SetInterpolation(Interpolation::Smooth);
        // Idle has no clip, so it leaves the hand's scale alone until the trigger is set.
        c->AddState("Idle");
        c->AddState("Green", std::move(nod));
        c->AddTrigger("Green");
        // The trigger and the state it leads to share the name "Green"; whoever starts the nod
        // must set the trigger by exactly this name.
        c->AddAnyStateTransition("Green").When("Green");
        return c;
    }();
    return controller;
}

/// A pointing hand whose fingertip (its pivot) goes onto the control.
GameObject* AddHand(GameObject& root, const char* name, bool green) {
    GameObject* hand = CreateUiObject(name, &root.transform());
    // The centre position is provisional: TutorialPopup::PlaceHand later moves the fingertip to
    // the control. The last argument puts the pivot at the bottom centre, which is where the
    // downward finger ends.
    RectTransform::Of(*hand).SetFixed({0.5f, 0.5f}, {0, 0}, {130, 150}, {0.5f, 0});
    auto* glyph = hand->AddComponent<Text>();
    glyph->SetFont(HudIcons::IconFont());
    glyph->SetText(HudIcons::Glyph(kHandDown));
    glyph->fontSize = 120;
    glyph->alignment = TextAnchor::LowerCenter;
    glyph->color = green ? kHandGreen : kHandPlain;
    // The hand lies over the control it points at, so it must not catch the pointer itself.
    glyph->raycastTarget = false;
    if (green) {
        // Plain hands get no Animator, so code that plays "Green" has to look at the hand's green
        // flag first.
        auto* animator = hand->AddComponent<Animator>();
        animator->SetController(HandController());
        animator->SetUpdateMode(AnimatorUpdateMode::UnscaledTime);
    }
    return hand;
}

// Finds the text through the button's child named "Label"; a null button, or one without that
// child, gives nullptr instead of failing.
Text* LabelOf(MyButton* button) {
    Transform* label = button ? button->transform().Find("Label") : nullptr;
    return label ? label->gameObject().GetComponent<Text>() : nullptr;
}

/// Panel, title, main text; `T` is the popup's component.
template <class T>
T* BasePopup(GameObject& root, PopupNames kind, const char* titleId, const char* mainId, Vector2 size = kTutorialBox) {
    // T has to offer TutorialPopup's fields, since they are filled in here. The component is
    // returned so that the builder can add its own texts and hands.
    ScreenTemplates::SetupPopupRoot(root, size);
    auto* popup = root.AddComponent<T>();
    // One component class serves many steps, so the kind is what tells them apart at run time.
    popup->kind = kind;
    popup->titleId = titleId;
    // The label widths follow the box: for the default width of 980 the title gets 900 and the
    // main text 880.
    popup->titleText =
        ScreenTemplates::AddLabel(root, "TitleText", {0.5f, 1}, {0, -60}, {size.x - 80, 80}, "", 52, kTutorialTitle);
    // A null mainId means the popup has no main text; mainText then stays an empty reference, as
    // in the control choice.
    if (mainId) {
        popup->mainId = mainId;
        popup->mainText = ScreenTemplates::AddLabel(root, "MainText", {0.5f, 1}, {0, -190}, {size.x - 100, 170}, "", 36,
                                                    kTutorialInk);
    }
    return popup;
}

// The name "CloseButton" is what the popup recognises as its close request. The label goes into
// otherTexts, so it gets its wording the same way as the other texts.
void AddCloseButton(GameObject& root, TutorialPopup& popup) {
    MyButton* close = ScreenTemplates::AddButton(root, "CloseButton", {0.5f, 0}, {0, 70}, {380, 96}, "");
    popup.otherTexts.emplace_back(Ref<Text>(LabelOf(close)), "Continue");
}

void RegisterStep(PopupNames kind, const char* titleId, const char* mainId,
                  std::initializer_list<std::pair<HandTarget, bool>> hands = {}) {
    // The builder runs long after this call, when the array behind the initializer_list is gone,
    // so the hands are copied into a vector the lambda owns. titleId and mainId are captured as
    // bare pointers and must therefore point to text that lives as long as the program, such as
    // literals.
    std::vector<std::pair<HandTarget, bool>> handList(hands);
    Resources::RegisterTemplate(std::string("Popups/") + std::string(ToString(kind)),
                                [kind, titleId, mainId, handList](GameObject& root) {
                                    TutorialPopup* popup = BasePopup<TutorialPopup>(root, kind, titleId, mainId);
                                    AddCloseButton(root, *popup);
                                    int n = 0;
                                    for (auto [target, green] : handList) {
                                        // The first hand is named "Hand" and a later one
                                        // "SecondHand". For the side engines that makes
                                        // FrontEngine "Hand" and BackEngine "SecondHand".
                                        GameObject* hand = AddHand(root, n++ == 0 ? "Hand" : "SecondHand", green);
                                        popup->hands.push_back({Ref<GameObject>(hand), target, green});
                                    }
                                });
}

void RegisterRadarStep() {
    // The path is written out here, whereas RegisterStep derives it from the kind; renaming the
    // enumerator would not change this one.
    Resources::RegisterTemplate("Popups/TutorialRadar", [](GameObject& root) {
        const Vector2 size{1100, 620};
        TutorialPopup* popup =
            BasePopup<TutorialPopup>(root, PopupNames::TutorialRadar, "Navigation", "TutorialRadar", size);
        // The legend: the radar's own marks beside their names; the way is drawn as the sea map's route.
        struct Mark {
            const char* name;
            const char* textId;
            const Sprite* picture;
            Vector2 size;
            // Anchor point of the row, measured from the bottom centre of the popup. The swatch
            // goes 200 to its left and the label 30 to its right: for "Direction" at x = -260 that
            // is -460 and -230.
            Vector2 at;
        };
        // The table sits inside the builder, so the radar pictures are asked for when the popup is
        // created, not at registration.
        const Mark marks[] = {
            {"DirectionText", "Direction", &RadarPictures::Arrow(), {40, 40}, {-260, 300}},
            {"PathText", "Path", nullptr, {48, 8}, {260, 300}},
            {"DestinationText", "Destination", &RadarPictures::DestinationPin(), {40, 40}, {-260, 220}},
            {"CurrentPositionText", "CurrentPosition", &RadarPictures::ShipMarker(), {20, 40}, {260, 220}},
        };
        for (const Mark& m : marks) {
            GameObject* swatch = CreateUiObject(std::string(m.name) + "Mark", &root.transform());
            RectTransform::Of(*swatch).SetFixed({0.5f, 0}, {m.at.x - 200, m.at.y}, m.size);
            auto* image = swatch->AddComponent<Image>();
            // A row without a picture shows its Image as a plain bar in the route colour, 48 x 8
            // for "Path".
            if (m.picture)
                image->sprite = *m.picture;
            else
                image->color = kRouteColour;
            image->raycastTarget = false;
            Text* label = ScreenTemplates::AddLabel(root, m.name, {0.5f, 0}, {m.at.x + 30, m.at.y}, {400, 60}, "", 34,
                                                    kTutorialInk);
            // Left alignment starts the name next to its swatch, whatever its length.
            label->alignment = TextAnchor::MiddleLeft;
            popup->otherTexts.emplace_back(Ref<Text>(label), m.textId);
        }
        AddCloseButton(root, *popup);
    });
}

void RegisterControlSelect() {
    // There is no close button here: the popup offers one button for each input scheme.
    Resources::RegisterTemplate("Popups/TutorialControlSelect", [](GameObject& root) {
        const Vector2 size{1300, 460};
        TutorialControlSelect* popup =
            BasePopup<TutorialControlSelect>(root, PopupNames::TutorialControlSelect, "ChooseControl", nullptr, size);
        struct Choice {
            InputOptions scheme;
            uint32_t glyph;
            const char* textId;
        };
        const Choice choices[] = {{InputOptions::Keyboard, kKeyboardGlyph, "SchemeKeyboard"},
                                  {InputOptions::Gamepad, HudIcons::Gamepad, "SchemeGamepad"},
                                  {InputOptions::Wheel, kWheelGlyph, "SchemeWheel"},
                                  {InputOptions::Arrows, kArrowsGlyph, "SchemeArrows"},
                                  {InputOptions::Tilt, kMobileGlyph, "SchemeTilt"}};
        int i = 0;
        for (const Choice& c : choices) {
            // Centres the row of five: the indices 0 to 4 become -2 to 2 spacings, with the wheel
            // at 0. The 2.0f is half of the count minus one and must change with the number of
            // choices.
            const float x = (float(i++) - 2.0f) * TutorialControlSelect::kButtonSpacing;
            // The button takes its name from ButtonOfScheme, so the template and the popup's class
            // agree on which button means which scheme.
            MyButton* button = ScreenTemplates::AddButton(root, TutorialControlSelect::ButtonOfScheme(c.scheme),
                                                          {0.5f, 0}, {x, 170}, {220, 220}, "");
            Text* label = LabelOf(button);
            if (label) {
                // Moves the caption to the lower edge of the 220 x 220 button, leaving the middle
                // to the icon.
                RectTransform::Of(label->gameObject()).SetFixed({0.5f, 0}, {0, 40}, {210, 50});
                label->fontSize = 30;
                popup->otherTexts.emplace_back(Ref<Text>(label), c.textId);
            }
            Text* icon =
                ScreenTemplates::AddLabel(button->gameObject(), "Icon", {0.5f, 0.5f}, {0, 25}, {200, 120}, "", 84);
            icon->SetFont(HudIcons::IconFont());
            icon->SetText(HudIcons::Glyph(c.glyph));
            // Keeps the icon out of pointer hits, so that a press on it counts for the button
            // beneath.
            icon->raycastTarget = false;
        }
    });
}

void RegisterPausePopup() {
    Resources::RegisterTemplate("Popups/TutorialPausePopup", [](GameObject& root) {
        const Vector2 size{980, 520};
        TutorialPausePopup* popup =
            BasePopup<TutorialPausePopup>(root, PopupNames::TutorialPausePopup, "Tutorial", "TutorialPause", size);
        // The two buttons sit 440 apart and are 380 wide, which leaves a gap of 60 between them.
        MyButton* resume = ScreenTemplates::AddButton(root, "ResumeButton", {0.5f, 0}, {-220, 150}, {380, 100}, "");
        MyButton* menu = ScreenTemplates::AddButton(root, "MainMenuButton", {0.5f, 0}, {220, 150}, {380, 100}, "",
                                                    Color(0.55f, 0.22f, 0.18f, 1));
        popup->otherTexts.emplace_back(Ref<Text>(LabelOf(resume)), "Resume");
        popup->otherTexts.emplace_back(Ref<Text>(LabelOf(menu)), "MainMenu");
        // Leaving for the title starts the tutorial over: said under the button that does it.
        Text* note =
            ScreenTemplates::AddLabel(root, "TutorialResetText", {0.5f, 0}, {220, 70}, {420, 50}, "", 28, kTutorialInk);
        popup->otherTexts.emplace_back(Ref<Text>(note), "TutorialReset");
    });
}

} // namespace

// Has to run before one of these popups is opened, because opening looks the template up by its
// path.
void RegisterTutorialTemplates() {
    RegisterControlSelect();
    RegisterStep(PopupNames::TutorialSelectMission, "Welcome", "GetLicence");
    RegisterStep(PopupNames::TutorialAcceleration, "Throttle", "SetAcceleration", {{HandTarget::MainEngine, true}});
    RegisterRadarStep();
    RegisterStep(PopupNames::TutorialSkipTime, "FastForward", "TutorialSkipTime");
    RegisterStep(PopupNames::TutorialParking, "Park", "TutorialParking");
    // Several steps share the title "Park" and differ in their main text; this one points at two
    // controls at once.
    RegisterStep(PopupNames::TutorialSideEngines, "Park", "TutorialSideEngines",
                 {{HandTarget::FrontEngine, true}, {HandTarget::BackEngine, true}});
    RegisterStep(PopupNames::TutorialAnchor, "Park", "TutorialAnchor", {{HandTarget::Anchor, false}});
    RegisterStep(PopupNames::TutorialLicense, "LicenseAquired", "TutorialLicense");
    RegisterStep(PopupNames::TutorialBuySpeedboost, "SpeedBoost", "TutorialBuySpeedboost",
                 {{HandTarget::SpeedBoost, false}});
    RegisterStep(PopupNames::TutorialUseSpeedboost, "SpeedBoost", "TutorialUseSpeedboost",
                 {{HandTarget::SpeedBoost, false}});
    RegisterPausePopup();
}

} // namespace portolan
