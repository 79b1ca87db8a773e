#pragma once
#include "platform/core/component.h"
#include "platform/math/vector.h"

namespace portolan {

/// Chooses the canvas scale from the window size, so a screen designed at a reference resolution
/// keeps its proportions on any window.
class CanvasScaler final : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    /// Design resolution in canvas units (e.g. 1280 x 720).
    Vector2 referenceResolution{1280, 720};
    /// 0 follows the width, 1 the height, in between blends them on a log scale.
    float matchWidthOrHeight = 0.0f;
    /// Used by ConstantPixelSize.
    float scaleFactor = 1.0f;

    float ScaleFactorFor(int screenWidth, int screenHeight) const;

private:
    mutable bool warned_ = false;
};

} // namespace portolan
