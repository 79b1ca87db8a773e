#pragma once
#include "common/state_enums.h"
#include "platform/core/object.h"
#include "ui/generic_popup.h"

namespace portolan {

class MyButton;
class Text;

/// Near the destination: berth by hand for the captain's bonus, or have the ship berthed for
/// credits or a video.
class DockingModePopup : public GenericPopup {
public:
    Ref<Text> dockingOptionsText, autoText, captainText, dockAutoText, dockCaptainText, xpBonusText, coinValue;
    Ref<MyButton> videoButton;
    int videoCost = 3;

    void Awake() override;
    void Start() override;
    void PerformClickActionsPopup(GameObject* button, int id) override;
    /// The rewarded video was watched to the end.
    void VideoWatched();

    static void RegisterTemplate();

private:
    void Choose(DockingMode mode);
};

} // namespace portolan
