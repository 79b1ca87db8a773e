#pragma once
#include "common/state_enums.h"
#include "platform/core/object.h"
#include "ui/generic_popup.h"

namespace portolan {

class MyButton;
class SpeedBoostManager;
class Text;

/// Buys the speed boost: x8 for 5,000 coins, x15 for a watched video, x35 for 25 credits. Too
/// little money opens the shop. The first time (the tutorial's boost) there is no close button.
class SpeedBoostPopup : public GenericPopup {
public:
    int speedBoostCoinsPrice = 5000;
    int speedBoostCreditsPrice = 25;
    bool videoRewardWasSeen = false;
    Ref<MyButton> videoRewardButton, buyCoinsButton;
    Ref<GameObject> closeButton;
    Ref<Text> speedBoostText, infoText, buyText, buyCoinsText, videoRewardText, speedBoostCoinsPriceText,
        speedBoostCreditsPriceText, xSpeedCoinsText, xSpeedVideoText, xSpeedCreditsText;

    void Awake() override;
    void Start() override;
    void PerformClickActionsPopup(GameObject* button, int id) override;
    /// The boost video's end: a completed video grants the video boost once per popup.
    void VideoRewardWasSeen(bool complete);

    /// "x" and the multiplier in its shortest form ("x8", "x7.5").
    static std::string Multiplier(float x);
    static void RegisterTemplate();

private:
    SpeedBoostManager* Boost() const;
    void Grant(SpeedBoostCategory category);
};

} // namespace portolan
