/*
 * Runs the tint cross-fade: CrossFadeColor sets the end points and UpdateTint moves tint_ between
 * them while fadeDuration_ is above zero.
 */
#include "platform/ui/graphic.h"

#include "platform/core/game_object.h"
#include "platform/ui/rect_transform.h"

namespace portolan {

RectTransform& Graphic::rectTransform() {
    return RectTransform::Of(gameObject());
}

void Graphic::CrossFadeColor(const Color& target, float duration) {
    // Asking again for the same target must not restart the clock, or a caller repeating it every
    // frame would hold the fade back.
    if (target == tintTarget_) return;
    tintTarget_ = target;
    if (duration <= 0) {
        tint_ = tintFrom_ = target;
        fadeDuration_ = fadeElapsed_ = 0;
        return;
    }
    // Starting from the tint reached so far lets a fade change target midway without a jump.
    tintFrom_ = tint_;
    fadeDuration_ = duration;
    fadeElapsed_ = 0;
}

void Graphic::UpdateTint(float dt) {
    if (fadeDuration_ <= 0) return;
    fadeElapsed_ += dt;
    float t = fadeElapsed_ / fadeDuration_;
    if (t >= 1) {
        tint_ = tintTarget_;
        fadeDuration_ = 0;
        return;
    }
    tint_ = Color::Lerp(tintFrom_, tintTarget_, t);
}

} // namespace portolan
