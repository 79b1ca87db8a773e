#pragma once
#include "localisation/text_ids.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace portolan {

class TextMesh;

/// Put beside a 3D text: when it starts, the text becomes the text of `textId` in the current language.
class SetTextMeshLanguage : public Component {
public:
    TextIds textId = TextIds::About;
    /// The 3D text (the one on the same object when not set).
    Ref<TextMesh> text;

    void Start() override;
};

} // namespace portolan
