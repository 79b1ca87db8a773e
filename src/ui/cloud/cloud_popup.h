#pragma once
#include "platform/core/object.h"
#include "ui/generic_popup.h"

namespace portolan {

class Text;

/// The cloud menu: save to the cloud, load from it, or log in. Save and load close it and open
/// SaveLoadCloudPopup over the current interface, which runs the chosen operation.
class CloudPopup : public GenericPopup {
public:
    Ref<Text> titleText, saveGameText, loadGameText, loginText;
    bool closePopup = true;

    void Start() override;
    void PerformClickActionsPopup(GameObject* button, int id) override;
    void OnDestroy() override;

    /// Registers "Popups/CloudPopup".
    static void RegisterTemplate();
};

} // namespace portolan
