#pragma once
#include "platform/core/object.h"
#include "ui/generic_popup.h"
#include "world/mission_payout.h"

namespace portolan {

class GameObject;
class Image;
class MyButton;
class Text;

/// The result of a job: stars for the berth, the pay (booked when the popup opens) and one
/// double-reward video.
class LevelCompletePopup : public GenericPopup {
public:
    Ref<Text> missionCompleteText, statisticsText, creditsText, creditsValueText, coinsText, coinsValueText,
        xpPointsText, xpPointsValueText, parkingQualityText, continueText, creditsBonusValueText;
    Ref<MyButton> videoRewardButton;
    Ref<Image> videoRewardImage;
    Ref<Text> videoRewardText;
    Ref<GameObject> starHolder;
    Color starFullSprite{1.0f, 0.80f, 0.10f, 1};
    Color starEmptySprite{0.55f, 0.55f, 0.58f, 1};
    Ref<GameObject> bonusParkingObject;
    bool videoRewardWasSeen = false;
    int missionCoinsPrize = 0;
    int missionCreditsPrize = 0;
    int missionXPPrize = 0;
    int creditsBonusForParking = MissionPayoutRules::kCreditsBonusForParking;
    int starResult = -1;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OpenPopupSound() override;
    void PerformClickActionsPopup(GameObject* button, int id) override;
    /// The double-reward video was watched: the coins once more, once per popup.
    void VideoRewardWasSeen();

    static void RegisterTemplate();

private:
    void Payout();
    void ShowStars();
};

} // namespace portolan
