/*
 * Shows the animated title and then loads the main scene. BuildIntro makes the canvas, two labels
 * and the animator; Start fires the "Start" trigger, and an event at the clip's end calls
 * LoadNewScene by the name registered in Awake. The labels' alpha reaches the animator through
 * AnimatedProperties, and the tracks find the labels by object name, so those names must agree on
 * both sides.
 */
#include "core/intro_popup.h"

#include "common/screen_names.h"
#include "platform/anim/animated_properties.h"
#include "platform/anim/animator.h"
#include "platform/anim/animator_controller.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "ui/screen_templates.h"

namespace portolan {

void IntroPopup::Awake() {
    // The name must match the clip's event in Controller, or the intro would end without loading
    // anything.
    RegisterMethod("LoadNewScene", [this](const std::any&) { LoadNewScene(); });
}

void IntroPopup::Start() {
    if (Animator* animator = gameObject().GetComponent<Animator>()) {
        animator->SetTrigger("Start");
        return;
    }
    // Without its animation the intro has nothing to wait for.
    Log::Warning("IntroPopup: no animator on \"" + gameObject().name() + "\"; loading the main scene at once.");
    LoadNewScene();
}

void IntroPopup::LoadNewScene() {
    SceneManager::LoadScene(std::string(ToString(SceneNames::MainScene)), LoadSceneMode::Single);
}

std::shared_ptr<const AnimatorController> IntroPopup::Controller() {
    // Built on the first call and shared as const afterwards.
    static const std::shared_ptr<const AnimatorController> controller = [] {
        auto c = std::make_shared<AnimatorController>();
        // The keys at t - 0.5 must follow the subtitle's key at 1.5, so kIntroSeconds has to be
        // more than 2. With 4, both labels hold until 3.5 and are gone at 4.
        const float t = kIntroSeconds;
        AnimationClip intro("Intro");
        // The title fades and settles in, holds, and fades out before the main scene takes over.
        intro.AddTrack(TrackProperty::Float, "Title", AnimatedProperties::Alpha)
            .AddKey(0, 0.0f)
            .AddKey(0.8f, 1.0f)
            .AddKey(t - 0.5f, 1.0f)
            .AddKey(t, 0.0f);
        intro.AddTrack(TrackProperty::LocalScale, "Title")
            .AddKey(0, Vector3{0.8f, 0.8f, 1})
            .AddKey(1.2f, Vector3{1, 1, 1})
            .SetInterpolation(Interpolation::Smooth);
        // Stays hidden until 0.9, just after the title is fully opaque at 0.8.
        intro.AddTrack(TrackProperty::Float, "Subtitle", AnimatedProperties::Alpha)
            .AddKey(0, 0.0f)
            .AddKey(0.9f, 0.0f)
            .AddKey(1.5f, 1.0f)
            .AddKey(t - 0.5f, 1.0f)
            .AddKey(t, 0.0f);
        // Fires when both labels have reached alpha 0, so the scene changes on an empty backdrop.
        intro.AddEvent(t, "LoadNewScene");
        c->AddState("Idle");
        c->AddState("Intro", std::move(intro));
        c->AddState("Done");
        c->AddTrigger("Start");
        c->AddTransition("Idle", "Intro").When("Start");
        c->AddTransition("Intro", "Done").ExitTime();
        return c;
    }();
    return controller;
}

GameObject* IntroPopup::BuildIntro() {
    GameObject* canvasObject = CreateUiObject("IntroCanvas");
    canvasObject->AddComponent<Canvas>();
    canvasObject->AddComponent<CanvasScaler>();
    RectTransform::Of(*canvasObject).SetStretch();
    auto* backdrop = canvasObject->AddComponent<Image>();
    backdrop->color = Color(0.03f, 0.09f, 0.16f, 1);

    GameObject* intro = CreateUiObject("IntroPopup", &canvasObject->transform());
    RectTransform::Of(*intro).SetStretch();
    const Color parchment(0.93f, 0.86f, 0.66f, 1);
    for (auto [name, text, size, y] :
         {std::tuple{"Title", "PORTOLAN", 120, 30.0f}, std::tuple{"Subtitle", "SHIPS OF THE MIDDLE SEA", 36, -70.0f}}) {
        // The box height follows the font size: 120 gives 168 and 36 gives 50.4.
        Text* label = ScreenTemplates::AddLabel(*intro, name, {0.5f, 0.5f}, {0, y}, {1400, float(size) * 1.4f}, text,
                                                size, parchment);
        GameObject& labelObject = label->gameObject();
        auto* group = labelObject.AddComponent<CanvasGroup>();
        // Hidden from the start, so the text does not flash up before the clip sets its first key.
        group->alpha = 0;
        Ref<CanvasGroup> groupRef(group);
        AnimatedProperties::Of(labelObject)
            .RegisterFloat(
                AnimatedProperties::Alpha, [groupRef] { return groupRef ? groupRef->alpha : 0.0f; },
                [groupRef](float a) {
                    if (groupRef) groupRef->alpha = a;
                });
    }
    auto* animator = intro->AddComponent<Animator>();
    animator->SetController(Controller());
    // Keeps the intro running at normal speed whatever the time scale is, even at zero.
    animator->SetUpdateMode(AnimatorUpdateMode::UnscaledTime);
    // Sits on the animator's own object, because Start looks for the Animator there.
    intro->AddComponent<IntroPopup>();
    return intro;
}

} // namespace portolan
