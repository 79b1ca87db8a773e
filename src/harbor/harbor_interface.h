#pragma once
#include <string>

#include "platform/core/event.h"
#include "platform/core/object.h"
#include "ui/front/daily_reward_popup.h"
#include "ui/generic_interface_controller.h"

namespace portolan {

class Text;
class TimeManager;

/// The harbor screen over the stage while a voyage is paused: back to sea, the shipyard,
/// customisation, the map, statistics, the shop, a rescue call, photo mode, sharing and the daily
/// video whose offer renews every six hours.
class HarborInterface : public GenericInterfaceController, public IDailyRewardHost {
public:
    Ref<Text> coinsValueText, creditsValueText, xpValueText;
    Ref<Text> changeBoatText, customizeText, mapText, watchText;
    /// The label of the way back to sea.
    Ref<Text> returnText;
    /// Seconds between two daily videos.
    double timeToWatchRewardedVideo = 6 * 3600.0;
    Ref<TimeManager> rewardedVideoTimeManager;
    /// The daily video can be watched again.
    static inline Event<> onCanWatchRewardedVideo;

    static constexpr const char* kRewardedVideoTimer = "RewardedVideo_Time";
    static constexpr float kCountdownRefresh = 0.3f;

    void Start() override;
    void AllWasLoaded() override;
    void OnDestroy() override;
    void PerformClickActions(GameObject* button, int id) override;
    void PopupWasClosed(std::string name) override;
    void BackButtonPresssed() override { ReturnToSea(); }

    /// After a watched video (the daily reward popup): the six hours start again.
    void RenewTimeManager(bool val) override;
    /// The countdown ended.
    void ReadyToWatchRewardedVideo();

    static void RegisterTemplate();

private:
    void ReturnToSea();
    void ShowTopBar();
    void ShowWatchVideo();
    void StartCountdownDisplay();
    void ShareCompleted();
    ScopedSubscription<> canWatch_;
};

} // namespace portolan
