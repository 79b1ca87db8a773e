#pragma once
#include "localisation/text_ids.h"
#include "platform/core/component.h"

namespace portolan {

/// Put on an interface text: when the object is created, the text widget on the same object gets
/// the text of `textId` in the current language.
class LanguageComponent : public Component {
public:
    TextIds textId = TextIds::About;

    void Awake() override;
};

} // namespace portolan
