#pragma once
#include "platform/core/component.h"
#include "platform/math/color.h"
#include "platform/ui/ui_geometry.h"

namespace portolan {

class RectTransform;
class UiMeshBuilder;

/// Base of everything drawn on a canvas. The drawn colour is `color` times the tint that controls
/// cross-fade onto it, times the opacity of the enclosing CanvasGroups.
class Graphic : public Component {
public:
    Color color = Color::White();
    /// Whether the pointer can hit this graphic (and so be stopped by it).
    bool raycastTarget = true;

    RectTransform& rectTransform();
    /// Appends the geometry for the local rectangle `rect` (pivot at the origin, canvas units).
    /// `pixelsPerUnit` is the canvas scale, for graphics that rasterise (text).
    virtual void Populate(UiMeshBuilder& mesh, const UiRect& rect, float pixelsPerUnit) = 0;
    /// Whether a local point counts as a hit; the rectangle by default.
    virtual bool IsRaycastHit(Vector2 local, const UiRect& rect) const { return rect.Contains(local); }

    /// Fades the tint towards `target` over `duration` seconds of unscaled time (0: at once).
    void CrossFadeColor(const Color& target, float duration);
    const Color& tint() const { return tint_; }
    /// Advances a running cross-fade; the UI system calls it once a frame.
    void UpdateTint(float unscaledDeltaTime);

private:
    Color tint_ = Color::White();
    Color tintFrom_ = Color::White();
    Color tintTarget_ = Color::White();
    float fadeDuration_ = 0;
    float fadeElapsed_ = 0;
};

} // namespace portolan
