#pragma once
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/image.h"

namespace portolan {

/// The share overlay: the picture just taken with "ShareButton", "SaveButton" and "DiscardButton".
class ShareScreenshot : public Component {
public:
    Ref<Image> displayImage;
    /// Shows the picture, fitted inside the frame with its proportions kept.
    void SetImage(const Sprite& screenshot);
};

} // namespace portolan
