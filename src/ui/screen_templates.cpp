/*
 * Builds the common parts of screens in code: full-screen covers, animated popup and interface
 * roots, buttons and labels. The Setup functions size a root, expose its opacity and position as
 * named properties through RegisterAnimatedRoot, and attach an animator whose clips drive those
 * same names. The two controllers are made on first use and shared by all roots of their kind, so
 * a change to a clip reaches every such screen. Triggers start the animations, and AnimatorManager
 * is attached to the states whose end matters to the framework.
 */
#include "ui/screen_templates.h"

#include "platform/anim/animated_properties.h"
#include "platform/anim/animator.h"
#include "platform/anim/animator_controller.h"
#include "platform/core/game_object.h"
#include "platform/core/resources.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "ui/animator_manager.h"
#include "ui/my_button.h"

namespace portolan {
namespace {

// The cover starts invisible through the group's alpha, while the image colour keeps its own.
// Fading the group therefore fades the children too, such as the loading label.
void BuildFullScreenCover(GameObject& root, const Color& color) {
    RectTransform::Of(root).SetStretch();
    auto* group = root.AddComponent<CanvasGroup>();
    group->alpha = 0.0f;
    auto* image = root.AddComponent<Image>();
    image->color = color;
}

// Builds the popup's course: Waiting, StartAnimation, Shown, EndAnimation, Hidden. The clips are
// moved into their states, so all their tracks must be complete before AddState.
std::shared_ptr<AnimatorController> MakePopupController() {
    auto controller = std::make_shared<AnimatorController>();
    const float open = ScreenTemplates::kPopupOpenSeconds;
    const float close = ScreenTemplates::kPopupCloseSeconds;

    AnimationClip startClip("StartAnimation");
    // The first key takes the popup from wherever the loader parked it to just 700 below its
    // place, so it does not travel the whole way from off-screen.
    startClip.AddTrack(TrackProperty::Float, {}, "posY")
        .AddKey(0, -700.0f)
        .AddKey(open, 0.0f)
        .SetInterpolation(Interpolation::Smooth);
    // Two equal keys pin the popup to the centre column for the whole opening.
    startClip.AddTrack(TrackProperty::Float, {}, "posX").AddKey(0, 0.0f).AddKey(open, 0.0f);
    startClip.AddTrack(TrackProperty::LocalScale)
        .AddKey(0, Vector3{0.6f, 0.6f, 1})
        .AddKey(open, Vector3{1, 1, 1})
        .SetInterpolation(Interpolation::Smooth);
    // Full opacity comes early, at 0.45 * 0.6 = 0.27 seconds, and is then held while the movement
    // finishes.
    startClip.AddTrack(TrackProperty::Float, {}, AnimatedProperties::Alpha)
        .AddKey(0, 0.0f)
        .AddKey(open * 0.6f, 1.0f)
        .AddKey(open, 1.0f);

    AnimationClip endClip("EndAnimation");
    endClip.AddTrack(TrackProperty::Float, {}, "posY")
        .AddKey(0, 0.0f)
        .AddKey(close, -700.0f)
        .SetInterpolation(Interpolation::Smooth);
    endClip.AddTrack(TrackProperty::LocalScale).AddKey(0, Vector3{1, 1, 1}).AddKey(close, Vector3{0.6f, 0.6f, 1});
    endClip.AddTrack(TrackProperty::Float, {}, AnimatedProperties::Alpha).AddKey(0, 1.0f).AddKey(close, 0.0f);

    // Holding poses after each animation, so the popup stays where its animation left it.
    AnimationClip shownClip("Shown", true);
    shownClip.AddTrack(TrackProperty::Float, {}, "posY").AddKey(0, 0.0f);
    // A single key at time 0 spans no time, so the holding clip gets an explicit length.
    shownClip.SetLength(1.0f);
    AnimationClip hiddenClip("Hidden", true);
    // EndAnimation leaves the popup only 700 below its place; this pose moves it far out of view.
    hiddenClip.AddTrack(TrackProperty::Float, {}, "posY").AddKey(0, -5000.0f);
    hiddenClip.SetLength(1.0f);

    controller->AddState("Waiting");
    controller->AddState("StartAnimation", std::move(startClip));
    controller->AddState("Shown", std::move(shownClip));
    controller->AddState("EndAnimation", std::move(endClip));
    controller->AddState("Hidden", std::move(hiddenClip));
    controller->AddTrigger("StartAnimation");
    controller->AddTrigger("EndAnimation");
    // Opening is possible only from Waiting, so a repeated trigger does not replay it once the
    // popup is up.
    controller->AddTransition("Waiting", "StartAnimation").When("StartAnimation");
    controller->AddTransition("StartAnimation", "Shown").ExitTime();
    // Closing may interrupt any state, even a half-finished opening. The closing clip starts from
    // the fully shown pose, whatever the popup looked like at that moment.
    controller->AddAnyStateTransition("EndAnimation").When("EndAnimation");
    // Besides holding the final pose, Hidden gives EndAnimation a state to leave for, and it is
    // that exit which AnimatorManager reports.
    controller->AddTransition("EndAnimation", "Hidden").ExitTime();
    AnimatorManager::AttachTo(*controller, "StartAnimation");
    AnimatorManager::AttachTo(*controller, "EndAnimation");
    return controller;
}

// Interface counterpart of MakePopupController. Here the state names differ from the trigger
// names, "Show" and "Hide", and both animations can be entered from any state.
std::shared_ptr<AnimatorController> MakeInterfaceController() {
    auto controller = std::make_shared<AnimatorController>();
    const float show = ScreenTemplates::kInterfaceShowSeconds;
    const float hide = ScreenTemplates::kInterfaceHideSeconds;

    // The interface is already visible as the cover lifts, so showing only settles it into place;
    // an interface shown without its animation (stopAnimation) then looks the same.
    AnimationClip showClip("ShowInterfaceAnimation");
    showClip.AddTrack(TrackProperty::LocalScale)
        .AddKey(0, Vector3{1.04f, 1.04f, 1})
        .AddKey(show, Vector3{1, 1, 1})
        .SetInterpolation(Interpolation::Smooth);
    showClip.AddTrack(TrackProperty::Float, {}, "posY")
        .AddKey(0, -24.0f)
        .AddKey(show, 0.0f)
        .SetInterpolation(Interpolation::Smooth);
    AnimationClip hideClip("HideInterfaceAnimation");
    hideClip.AddTrack(TrackProperty::Float, {}, AnimatedProperties::Alpha).AddKey(0, 1.0f).AddKey(hide, 0.0f);
    AnimationClip gone("Gone", true);
    gone.AddTrack(TrackProperty::Float, {}, AnimatedProperties::Alpha).AddKey(0, 0.0f);
    gone.SetLength(1.0f);

    controller->AddState("Waiting");
    controller->AddState("ShowInterfaceAnimation", std::move(showClip));
    // Has no clip: the show animation already ends at scale 1 and offset 0, so there is nothing to
    // hold.
    controller->AddState("Visible");
    controller->AddState("HideInterfaceAnimation", std::move(hideClip));
    controller->AddState("Gone", std::move(gone));
    controller->AddTrigger("Show");
    controller->AddTrigger("Hide");
    controller->AddAnyStateTransition("ShowInterfaceAnimation").When("Show");
    controller->AddTransition("ShowInterfaceAnimation", "Visible").ExitTime();
    controller->AddAnyStateTransition("HideInterfaceAnimation").When("Hide");
    controller->AddTransition("HideInterfaceAnimation", "Gone").ExitTime();
    AnimatorManager::AttachTo(*controller, "ShowInterfaceAnimation");
    AnimatorManager::AttachTo(*controller, "HideInterfaceAnimation");
    return controller;
}

} // namespace

// Registers builders under the two names; each builder fills the root it is handed when it runs.
void ScreenTemplates::RegisterFrameworkTemplates() {
    Resources::RegisterTemplate("Loading/LoadingPrefab", [](GameObject& root) {
        BuildFullScreenCover(root, Color(0.03f, 0.09f, 0.16f, 1));
        Text* label = AddLabel(root, "LoadingText", {0.5f, 0.5f}, {0, 0}, {800, 120}, "PORTOLAN", 64,
                               Color(0.93f, 0.86f, 0.66f, 1));
        label->raycastTarget = false;
    });
    Resources::RegisterTemplate("Loading/PopupBg",
                                [](GameObject& root) { BuildFullScreenCover(root, Color(0, 0, 0, 1)); });
}

// One controller serves all popups. It is handed out as const because a change through one popup
// would affect the others.
std::shared_ptr<const AnimatorController> ScreenTemplates::PopupController() {
    static const std::shared_ptr<const AnimatorController> controller = MakePopupController();
    return controller;
}

std::shared_ptr<const AnimatorController> ScreenTemplates::InterfaceController() {
    static const std::shared_ptr<const AnimatorController> controller = MakeInterfaceController();
    return controller;
}

// Connects the names used by the clips' tracks to the root's components; a name that differs from
// the tracks would leave that track without a target. An existing CanvasGroup is reused, so a
// template may add its own first. The closures hold Refs and test them, falling back to opacity 1
// or position 0 when the component is gone.
void ScreenTemplates::RegisterAnimatedRoot(GameObject& root) {
    RectTransform& rect = RectTransform::Of(root);
    CanvasGroup* group = root.GetComponent<CanvasGroup>();
    if (!group) group = root.AddComponent<CanvasGroup>();
    Ref<CanvasGroup> groupRef(group);
    Ref<RectTransform> rectRef(&rect);
    AnimatedProperties& props = AnimatedProperties::Of(root);
    props.RegisterFloat(
        AnimatedProperties::Alpha, [groupRef] { return groupRef ? groupRef->alpha : 1.0f; },
        [groupRef](float a) {
            if (groupRef) groupRef->alpha = a;
        });
    props.RegisterFloat(
        "posX", [rectRef] { return rectRef ? rectRef->anchoredPosition().x : 0.0f; },
        [rectRef](float x) {
            // Writes back the current y, so that the "posX" and "posY" tracks can run together
            // without undoing each other.
            if (rectRef) rectRef->SetAnchoredPosition({x, rectRef->anchoredPosition().y});
        });
    props.RegisterFloat(
        "posY", [rectRef] { return rectRef ? rectRef->anchoredPosition().y : 0.0f; },
        [rectRef](float y) {
            if (rectRef) rectRef->SetAnchoredPosition({rectRef->anchoredPosition().x, y});
        });
}

void ScreenTemplates::SetupPopupRoot(GameObject& root, Vector2 size, const Color& panel) {
    RectTransform::Of(root).SetFixed({0.5f, 0.5f}, {0, 0}, size);
    RegisterAnimatedRoot(root);
    auto* image = root.AddComponent<Image>();
    image->color = panel;
    auto* animator = root.AddComponent<Animator>();
    animator->SetController(PopupController());
    // Popups open over a paused game.
    animator->SetUpdateMode(AnimatorUpdateMode::UnscaledTime);
}

void ScreenTemplates::SetupInterfaceRoot(GameObject& root, bool animated) {
    RectTransform::Of(root).SetStretch();
    RegisterAnimatedRoot(root);
    // Without animation the root still has its group and properties, but no Animator to receive
    // "Show" or "Hide".
    if (!animated) return;
    auto* animator = root.AddComponent<Animator>();
    animator->SetController(InterfaceController());
    animator->SetUpdateMode(AnimatorUpdateMode::UnscaledTime);
}

// The child must keep the name "Label": popup templates find the text by it to fill it in later.
// The font size follows the height and is cut to a whole number, so a height of 90 gives 37.8 and
// thus 37.
MyButton* ScreenTemplates::AddButton(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 position,
                                     Vector2 size, const std::string& label, const Color& face) {
    GameObject* go = CreateUiObject(name, &parent.transform());
    RectTransform::Of(*go).SetFixed(anchor, position, size);
    auto* image = go->AddComponent<Image>();
    image->color = face;
    auto* button = go->AddComponent<MyButton>();
    Text* text = AddLabel(*go, "Label", {0.5f, 0.5f}, {0, 0}, size, label, int(size.y * 0.42f));
    // The label covers the whole face, so it must not take the pointer hits meant for the button.
    text->raycastTarget = false;
    return button;
}

Text* ScreenTemplates::AddLabel(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 position,
                                Vector2 size, const std::string& text, int fontSize, const Color& color) {
    GameObject* go = CreateUiObject(name, &parent.transform());
    RectTransform::Of(*go).SetFixed(anchor, position, size);
    auto* label = go->AddComponent<Text>();
    label->SetText(text);
    label->fontSize = fontSize;
    label->alignment = TextAnchor::MiddleCenter;
    label->color = color;
    return label;
}

} // namespace portolan
