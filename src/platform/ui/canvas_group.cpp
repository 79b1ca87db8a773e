#include "platform/ui/canvas_group.h"

#include "platform/core/game_object.h"
#include "platform/math/mathf.h"

namespace portolan {

CanvasGroup::State CanvasGroup::Resolve(const GameObject& object) {
    State s;
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        auto* g = t->gameObject().GetComponent<CanvasGroup>();
        if (!g || !g->enabled()) continue;
        s.alpha *= Mathf::Clamp01(g->alpha);
        s.interactable = s.interactable && g->interactable;
        s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
        if (g->ignoreParentGroups) break;
    }
    return s;
}

} // namespace portolan
