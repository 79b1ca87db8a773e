#pragma once
#include <string>

#include "platform/core/object.h"
#include "ui/generic_interface_controller.h"

namespace portolan {

class GameObject;
class GameStatusTracker;
class SeagullSound;
class Text;

/// The title over the harbor stage: continue, new game, settings, cloud, about, share and exit.
/// With a save it shows Continue and the lower New game button, without one only the upper New
/// game button. Its buttons play their own sounds.
class TitleScreenInterface : public GenericInterfaceController {
public:
    Ref<Text> continueText;
    Ref<Text> newGameUpText;
    Ref<Text> newGameDownText;
    Ref<GameObject> newGameUpButton;
    Ref<GameObject> newGameDownButton;
    Ref<GameObject> continueButton;
    Ref<SeagullSound> seagullSound;

    /// Seconds after the title opens on a first start before the frame-rate counter starts.
    static constexpr float kFrameRateMeasureDelay = 0.2f;

    void Start() override;
    void PerformClickActions(GameObject* button, int id) override;
    void PopupWasClosed(std::string name) override;
    /// The buttons play their own sounds.
    void TapButtonSound() override {}

    /// Writes the labels and shows the layout for whether a save exists.
    void SetTexts();

    /// A new game: a fresh progress record, every ship owned, the default ship selected.
    static void StartNewGame(GameStatusTracker& status);
    /// After a new game: the home-port map when it exists, otherwise straight to sea from the
    /// default port.
    static void ChooseHomePort(GenericInterfaceController* parent);
    /// The share's reward: the cruise ship Cruise_Ship_2 once a share is confirmed.
    static void ShareReward(GameStatusTracker& status, bool confirmed);
    static void RegisterTemplate();

private:
    void GoToSea();
};

} // namespace portolan
