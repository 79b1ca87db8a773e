#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace portolan {

class GameStatusTracker;

/// Length of a countdown as "hh:mm:ss", with "d." in front when it is a day or more.
std::string FormatCountdownLength(int64_t ticks);
/// Hours, minutes and seconds of a span's absolute value, "hh:mm:ss"; whole days are not shown.
std::string FormatRemainingTime(int64_t ticks);
/// Days, hours, minutes and seconds of a span, "dd:hh:mm:ss" (play time on the statistics).
std::string FormatPlayTime(int64_t milliseconds);

/// One named wall-clock countdown that survives restarts: its start moment is kept in the player
/// record's time holder; it checks twice a second and, once its length has passed, calls back,
/// removes its entry and destroys its own object.
class TimeManager : public Component {
public:
    using CompleteMethod = std::function<void(const std::string&)>;

    /// Names used by the game.
    static constexpr const char* kDailyReward = "RewardedVideo_Time";
    static constexpr const char* kFreeCoins = "RewardedVideo_Time_Dollars";
    static constexpr const char* kFreeCredits = "RewardedVideo_Time_Coins";
    static constexpr double kCheckPeriod = 0.5;

    /// Stores the values; with writeInSave, takes the start moment and starts the check loop.
    void Init(GameStatusTracker* gameStatus, const std::string& name, int64_t expireTicks, CompleteMethod method,
              Ref<Object> owner, bool writeInSave);
    /// Hands the expiry callback to another screen: the callback is only ever called while its owner
    /// lives, so a screen that closed is never called.
    void SetOnComplete(CompleteMethod method, Ref<Object> owner);

    /// The stored start moment, or now (stored and saved) when none is stored.
    int64_t LoadTime(const std::string& name);
    void SaveTime(const std::string& name);
    void InitWriteInSave();
    void CheckIfTimeExpire();
    /// True when a readable start moment is stored. An unreadable one is logged and dropped.
    bool CheckIfExistInSave();
    /// Removes the stored entry, saves, stops and destroys the countdown.
    void TimeExipre();

    /// (now - start) - length in ticks; negative while running.
    int64_t GetRemainingTimeSpan() const;
    double GetRemainingHours() const;
    double GetRemainingMinutes() const;
    double GetRemainingSeconds() const;
    std::string GetRemainingTime() const;

    const std::string& SaveName() const { return saveName_; }
    int64_t StartTicks() const { return savedTime_; }
    bool IsRunning() const { return running_; }

    /// One pass of the check loop; true when the countdown expired.
    bool CheckOnce();

private:
    Routine CheckLoop();
    void StartLoop();

    GameStatusTracker* gameStatus_ = nullptr;
    CompleteMethod onCompleteMethod_;
    Ref<Object> owner_;
    bool hasOwner_ = false;
    int64_t savedTime_ = 0;
    int64_t expireTime_ = 0;
    std::string saveName_;
    bool running_ = false;
    RoutineId loop_ = 0;
    bool inLoop_ = false; // CheckOnce runs inside the loop's routine
};

/// Creates countdowns by name, at most one per name, as children of the object it sits on (the
/// application root, so they survive scene changes).
class TimeManagerWrapper : public Component {
public:
    /// The running countdown of that name (its callback handed to the new caller), or a new one.
    TimeManager* CreateNewTimeManager(const std::string& name, int64_t expireTicks, TimeManager::CompleteMethod method,
                                      bool writeInSave, Ref<Object> owner = nullptr);
};

} // namespace portolan
