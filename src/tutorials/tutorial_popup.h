#pragma once
#include <string>
#include <utility>
#include <vector>

#include "common/screen_names.h"
#include "platform/core/object.h"
#include "platform/math/vector.h"
#include "ui/generic_popup.h"

namespace portolan {

class InGameInterface;
class Text;

/// One popup of the first-run tutorial, opened over the in-game console. It shows a title and a
/// main text (and, for the radar, a legend), closes on "CloseButton", and may point a hand at a
/// console control once it has finished opening. What its closing sets going depends on which
/// tutorial step it is.
class TutorialPopup : public GenericPopup {
public:
    /// The console control a hand points at.
    enum class HandTarget { MainEngine, FrontEngine, BackEngine, Anchor, SpeedBoost };
    struct Hand {
        Ref<GameObject> hand;
        HandTarget target = HandTarget::MainEngine;
        /// Plays the hand's "Green" animation once it is shown.
        bool green = false;
    };

    /// The tutorial step this popup is (set by its template).
    PopupNames kind = PopupNames::TutorialSelectMission;
    Ref<Text> titleText, mainText;
    std::string titleId, mainId;
    /// Further texts and their ids (the radar's legend, the pause popup's button labels).
    std::vector<std::pair<Ref<Text>, std::string>> otherTexts;
    std::vector<Hand> hands;

    /// Texts, and the hands hidden until the popup is open.
    void Start() override;
    /// Open: the hands go to their controls.
    void EnablePopup() override;
    void PerformClickActionsPopup(GameObject* button, int id) override;
    /// Closing runs the step's action after the console has heard of the close.
    void DestroyPopup() override;
    /// Shown hands follow their controls: the popup settles into place over the frames after it
    /// opened, and the layout of a frame is known only after it.
    void LateUpdate() override;

    /// Where on screen (window pixels) the console shows a control; zero when it is not laid out.
    static Vector2 TargetPosition(const InGameInterface& console, HandTarget target);
    /// Puts a hand's fingertip on a window position, as a child of `popup`'s laid-out root.
    static void PlaceHand(GameObject& hand, const GameObject& popup, Vector2 screen);

protected:
    /// What closing this step does, once it is gone.
    virtual void OnClosed();
    InGameInterface* Console() const;

private:
    /// Places the shown hands; false for a hand whose control is not on screen.
    void PlaceHands();

    bool closed_ = false;
    bool handsShown_ = false;
};

} // namespace portolan
