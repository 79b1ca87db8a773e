#pragma once
#include "platform/core/object.h"
#include "ui/generic_popup.h"

namespace portolan {

class Text;

/// Asks before a new game throws the saved progress away.
class NewGamePopup : public GenericPopup {
public:
    Ref<Text> newGameText;
    Ref<Text> mainText;
    Ref<Text> yesText;
    Ref<Text> noText;

    void Start() override;
    void PerformClickActionsPopup(GameObject* button, int id) override;
    static void RegisterTemplate();
};

} // namespace portolan
