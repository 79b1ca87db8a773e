#pragma once
#include <cstdint>

#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "ui/generic_popup.h"

namespace portolan {

class Graphic;
class MyButton;
class Text;
class TimeManager;

/// A screen that keeps the daily reward's countdown and shows its time left (the harbor screen):
/// after a video the popup asks it to start the countdown again, so its own display follows.
class IDailyRewardHost {
public:
    virtual ~IDailyRewardHost() = default;
    virtual void RenewTimeManager(bool writeInSave) = 0;
};

/// A large coin reward for a rewarded video, once every six hours of wall-clock time.
class DailyRewardPopup : public GenericPopup {
public:
    static constexpr int64_t kSixHours = 6 * 3600 * 10'000'000LL;

    Ref<Text> dailyRewardText;
    Ref<Text> prizeText;
    Ref<Text> watchText;
    Ref<MyButton> watchVideoButton;
    Ref<Graphic> coinsSymbolImage;
    int prize = 500000;
    Ref<TimeManager> rewardedVideoTimeManager;

    void Awake() override;
    void Start() override;
    void PerformClickActionsPopup(GameObject* button, int id) override;

    /// Shows the time left while the countdown runs, else offers the video when one is ready.
    void Check();
    /// The advert bridge's reward of a watched video.
    void VideoWatched();
    bool Available() const { return available_; }

    static void RegisterTemplate();

private:
    void SetAvailable(bool available);
    void CountdownEnded();
    void VideoFinished();

    bool available_ = false;
    RoutineId display_ = 0;
};

} // namespace portolan
