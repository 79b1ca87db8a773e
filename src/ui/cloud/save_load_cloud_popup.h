#pragma once
#include "common/state_enums.h"
#include "platform/core/object.h"
#include "ui/generic_popup.h"

namespace portolan {

class MyButton;
class Text;

/// Runs the cloud save or load chosen in CloudPopup and shows its progress and outcome. A loaded
/// copy is only taken after the player answers "YesButton" to the replace question.
class SaveLoadCloudPopup : public GenericPopup {
public:
    Ref<Text> titlePopup, stateText;
    /// A second line: why an operation failed, or the replace question.
    Ref<Text> detailText;
    Ref<MyButton> closeButton, yesButton, noButton;

    void Start() override;
    void PerformClickActionsPopup(GameObject* button, int id) override;
    void OnDestroy() override;

    void OnCloudOperation(Operation operation, ResultOperation result);
    void OnCloudCopyReady();

    /// Registers "Popups/SaveLoadCloudPopup".
    static void RegisterTemplate();

private:
    void ShowQuestion(bool shown);
    bool subscribed_ = false;
};

} // namespace portolan
