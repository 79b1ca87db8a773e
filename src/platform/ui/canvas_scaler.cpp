/*
 * Turns a window size into a canvas scale, falling back to 1 when the inputs would leave the
 * logarithms undefined.
 */
#include "platform/ui/canvas_scaler.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/math/mathf.h"

namespace portolan {

float CanvasScaler::ScaleFactorFor(int screenWidth, int screenHeight) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
    // The negated comparison also rejects NaN, which a plain <= 0 test would let through.
    if (!(referenceResolution.x > 0) || !(referenceResolution.y > 0)) {
        if (!warned_) {
            warned_ = true;
            Log::Warning("CanvasScaler on \"" + gameObject().name() +
                         "\": the reference resolution must be positive; using scale 1");
        }
        return 1.0f;
    }
    if (screenWidth <= 0 || screenHeight <= 0) return 1.0f;
    float logW = std::log2(float(screenWidth) / referenceResolution.x);
    float logH = std::log2(float(screenHeight) / referenceResolution.y);
    float m = Mathf::Clamp01(matchWidthOrHeight);
    // Blending the exponents gives a geometric mean: 2560 x 720 against 1280 x 720 has logs 1 and
    // 0, so a match of 0.5 gives 2^0.5, about 1.41.
    return std::exp2(logW + (logH - logW) * m);
}

} // namespace portolan
