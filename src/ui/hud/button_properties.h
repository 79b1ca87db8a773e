#pragma once
#include "platform/core/object.h"
#include "platform/ui/image.h"

namespace portolan {

class MyButton;

/// A console button that changes picture while it is held (or, for the lights, while they are on).
struct ButtonProperties {
    Ref<MyButton> button;
    Sprite downSprite;
    Sprite upSprite;
    bool switchable = true;

    /// The image the button draws its face with, or nullptr.
    Image* FaceImage() const;
    /// Shows the down or the up picture; the image is only touched when the picture changes.
    void ShowPicture(bool down) const;
};

} // namespace portolan
