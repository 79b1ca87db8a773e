/*
 * Folds the enabled CanvasGroups from an object up to the root into one State that starts opaque
 * and interactive.
 */
#include "platform/ui/canvas_group.h"

#include "platform/core/game_object.h"
#include "platform/math/mathf.h"
#include "platform/ui/ui_lookup.h"

namespace portolan {

CanvasGroup::State CanvasGroup::Resolve(const GameObject& object) {
    State s;
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        auto* g = FindExact<CanvasGroup>(t->gameObject());
        if (!g || !g->enabled()) continue;
        s.alpha *= Mathf::Clamp01(g->alpha);
        s.interactable = s.interactable && g->interactable;
        s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
        // This group's own values are already combined in; only the groups above it are cut off.
        if (g->ignoreParentGroups) break;
    }
    return s;
}

} // namespace portolan
