/*
 * Shows a sprite, then sizes it and its parent frame from the rect two levels above the image;
 * without those parents only the sprite and colour change.
 */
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
    // Guards the division by height below.
    if (!screenshot.texture || screenshot.texture->height() <= 0) return;
    // The picture keeps its proportions inside the room the screen leaves above the buttons, and
    // its frame hugs it.
    RectTransform& rect = RectTransform::Of(image->gameObject());
    RectTransform* frame = rect.ParentRect();
    RectTransform* screen = frame ? frame->ParentRect() : nullptr;
    if (!frame || !screen) return;
    UiRect room = screen->rect();
    float maxW = room.width * 0.8f, maxH = room.height * 0.62f;
    float aspect = float(screenshot.texture->width()) / float(screenshot.texture->height());
    float w = maxW, h = w / aspect;
    // Width is tried first: in a 1000 by 1000 room a square picture starts at 800 by 800, exceeds
    // 620 and becomes 620 by 620.
    if (h > maxH) {
        h = maxH;
        w = h * aspect;
    }
    w = std::max(w, 1.0f);
    h = std::max(h, 1.0f);
    rect.SetFixed({0.5f, 0.5f}, {0, 0}, {w, h});
    frame->SetSizeDelta({w + 40, h + 40});
}

} // namespace portolan
