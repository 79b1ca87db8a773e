#pragma once
#include "platform/core/component.h"

namespace portolan {

/// Opacity and interactivity of a whole subtree. Nested groups combine: alpha multiplies,
/// interactable and blocksRaycasts hold only when every group up the chain allows them
/// (up to a group with ignoreParentGroups).
class CanvasGroup final : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    /// False lets the pointer pass through the subtree to whatever lies behind it.
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    /// Combined state of the groups over `object` (its own included).
    struct State {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static State Resolve(const GameObject& object);
};

} // namespace portolan
