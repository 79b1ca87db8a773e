#pragma once
#include <memory>

#include "platform/core/component.h"

namespace portolan {

class AnimatorController;
class GameObject;

/// The intro scene's component: plays the title animation, whose last event loads "MainScene".
class IntroPopup : public Component {
public:
    void Awake() override;
    /// Fires the trigger "Start" of the animator on this object.
    void Start() override;
    /// Replaces the intro scene by "MainScene".
    void LoadNewScene();

    /// The intro's controller: "Idle", then "Intro" on the trigger "Start"; the clip's last event
    /// calls "LoadNewScene".
    static std::shared_ptr<const AnimatorController> Controller();
    /// Builds the intro's canvas with the animated title under a new object in the active scene.
    static GameObject* BuildIntro();

    static constexpr float kIntroSeconds = 2.5f;
};

} // namespace portolan
