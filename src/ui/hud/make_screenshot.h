#pragma once
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace portolan {

class Text;

/// The photo overlay: a shutter button ("TakeScreenshot") and the number of the camera in use.
class MakeScreenshot : public Component {
public:
    Ref<Text> cameraNumberText;
    /// The label shows the camera number as a decimal number.
    void SetCameraNumberText(int nr);
};

} // namespace portolan
