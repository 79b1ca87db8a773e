/*
 * Swaps a console button's face between its two pictures, doing nothing when the button or its
 * image is absent.
 */
#include "ui/hud/button_properties.h"

#include "platform/core/game_object.h"
#include "ui/my_button.h"

namespace portolan {

Image* ButtonProperties::FaceImage() const {
    MyButton* b = button.Get();
    if (!b) return nullptr;
    // A target graphic that is not an Image falls back to the one on the button's own object.
    if (auto* graphic = dynamic_cast<Image*>(b->targetGraphic())) return graphic;
    return b->gameObject().GetComponent<Image>();
}

void ButtonProperties::ShowPicture(bool down) const {
    Image* image = FaceImage();
    if (!image) return;
    const Sprite& wanted = down ? downSprite : upSprite;
    if (image->sprite.texture != wanted.texture) image->sprite = wanted;
}

} // namespace portolan
