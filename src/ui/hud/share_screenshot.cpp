#include "ui/hud/share_screenshot.h"

#include <algorithm>

#include "platform/render/texture.h"
#include "platform/ui/rect_transform.h"

namespace portolan {

void ShareScreenshot::SetImage(const Sprite& screenshot) {
    Image* image = displayImage.Get();
    if (!image) return;
    image->sprite = screenshot;
    image->color = Color::White();
    if (!screenshot.texture || screenshot.texture->height() <= 0) return;
    // The frame's parent decides the room; the picture keeps its aspect inside it.
    RectTransform& rect = RectTransform::Of(image->gameObject());
    RectTransform* frame = rect.ParentRect();
    if (!frame) return;
    UiRect room = frame->rect();
    float aspect = float(screenshot.texture->width()) / float(screenshot.texture->height());
    float w = room.width * 0.96f, h = w / aspect;
    if (h > room.height * 0.96f) {
        h = room.height * 0.96f;
        w = h * aspect;
    }
    rect.SetFixed({0.5f, 0.5f}, {0, 0}, {std::max(w, 1.0f), std::max(h, 1.0f)});
}

} // namespace portolan
