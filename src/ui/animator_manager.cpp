#include "ui/animator_manager.h"

#include <memory>

#include "platform/core/log.h"

namespace portolan {

void AnimatorManager::OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& stateInfo) {
    // The animator has done its own exit work (it already stands in the next state).
    TriggerDoneAnimation(stateInfo);
}

bool AnimatorManager::AttachTo(AnimatorController& controller, const std::string& stateName) {
    AnimatorState* state = controller.FindState(stateName);
    if (!state) {
        Log::Warning("AnimatorManager: the controller has no state \"" + stateName + "\" to report.");
        return false;
    }
    state->AddBehaviour(std::make_shared<AnimatorManager>());
    return true;
}

} // namespace portolan
