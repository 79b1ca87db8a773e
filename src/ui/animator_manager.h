#pragma once
#include "platform/anim/animator_controller.h"
#include "platform/core/event.h"

namespace portolan {

/// Attached to the animation states of screen controllers; every exit from such a state is
/// reported to all subscribers, who filter by the state's name ("StartAnimation",
/// "EndAnimation", "ShowInterfaceAnimation", "HideInterfaceAnimation").
class AnimatorManager : public StateMachineBehaviour {
public:
    static inline Event<const AnimatorStateInfo&> onDoneAnimation;

    static void TriggerDoneAnimation(const AnimatorStateInfo& stateInfo) { onDoneAnimation.Raise(stateInfo); }

    void OnStateExit(Animator& animator, const AnimatorStateInfo& stateInfo) override;

    /// Adds a reporter to the named state of `controller`; false (logged) when there is no such state.
    static bool AttachTo(AnimatorController& controller, const std::string& stateName);
};

} // namespace portolan
