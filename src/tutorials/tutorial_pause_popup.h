#pragma once
#include "tutorials/tutorial_popup.h"

namespace portolan {

/// The pause screen of the first voyage: go on, or leave for the title, which forgets the
/// tutorial so that the next voyage starts it again.
class TutorialPausePopup : public TutorialPopup {
public:
    void PerformClickActionsPopup(GameObject* button, int id) override;
    void MainMenu();
};

} // namespace portolan
