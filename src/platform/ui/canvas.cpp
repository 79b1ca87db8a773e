/*
 * Keeps a shared list of enabled canvases and answers scale and nesting questions about each.
 * OnEnable adds a canvas; OnDisable and OnDestroy remove it.
 */
#include "platform/ui/canvas.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_lookup.h"

namespace portolan {
namespace {
std::vector<Canvas*>& CanvasRegistry() {
    static std::vector<Canvas*> canvases;
    return canvases;
}
} // namespace

float Canvas::ScaleFactorFor(int screenWidth, int screenHeight) const {
    // An enabled scaler on the same object takes precedence over scaleFactor_.
    if (auto* scaler = FindExact<CanvasScaler>(gameObject()); scaler && scaler->enabled())
        return scaler->ScaleFactorFor(screenWidth, screenHeight);
    return scaleFactor_;
}

bool Canvas::isRootCanvas() const {
    // Starts at the parent, so the canvas does not count itself; disabled canvases above it are
    // ignored.
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (auto* c = FindExact<Canvas>(t->gameObject()); c && c->enabled()) return false;
    return true;
}

// Returns the live list: enabling or disabling a canvas while iterating over it invalidates the
// iterators.
const std::vector<Canvas*>& Canvas::ActiveCanvases() {
    return CanvasRegistry();
}

void Canvas::OnEnable() {
    RectTransform::Of(gameObject());
    auto& r = CanvasRegistry();
    if (std::find(r.begin(), r.end(), this) == r.end()) r.push_back(this);
}

void Canvas::OnDisable() {
    std::erase(CanvasRegistry(), this);
}
void Canvas::OnDestroy() {
    std::erase(CanvasRegistry(), this);
}

} // namespace portolan
