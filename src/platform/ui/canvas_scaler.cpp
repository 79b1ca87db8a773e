#include "platform/ui/canvas_scaler.h"

#include <cmath>

#include "platform/math/mathf.h"

namespace portolan {

float CanvasScaler::ScaleFactorFor(int screenWidth, int screenHeight) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenWidth <= 0 || screenHeight <= 0) return 1.0f;
    float logW = std::log2(float(screenWidth) / referenceResolution.x);
    float logH = std::log2(float(screenHeight) / referenceResolution.y);
    float m = Mathf::Clamp01(matchWidthOrHeight);
    return std::exp2(logW + (logH - logW) * m);
}

} // namespace portolan
