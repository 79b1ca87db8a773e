/*
 * Writes the camera number into the overlay's label, doing nothing when no label is set.
 */
#include "ui/hud/make_screenshot.h"

#include <string>

#include "platform/ui/text.h"

namespace portolan {

void MakeScreenshot::SetCameraNumberText(int nr) {
    if (Text* t = cameraNumberText.Get()) t->SetText(std::to_string(nr));
}

} // namespace portolan
