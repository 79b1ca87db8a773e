#include "ship/anchor_animation_trigger.h"

namespace portolan {

// The animation reaches the component by method name.
void AnchorAnimationTrigger::Awake() {
    RegisterMethod("AnchorTrigger", [this](const std::any&) { AnchorTrigger(); });
}

void AnchorAnimationTrigger::AnchorTrigger() {
    onAnchorSplash.Raise();
}

} // namespace portolan
