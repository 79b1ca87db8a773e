#pragma once
#include <cstdint>
#include <functional>

#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace portolan {

class Text;
class TimeManager;

/// What the reward popups share about their wall-clock countdowns.
class RewardCountdown {
public:
    static constexpr int64_t kTicksPerMinute = 60LL * 10'000'000;
    /// Seconds between two refreshes of a time-left text.
    static constexpr double kRefreshSeconds = 0.3;

    /// The countdown of that name (the running one, or a new one). Its expiry calls `onExpired`,
    /// which must not reach into a screen: the popups raise a class-wide event from it. An empty
    /// `onExpired` leaves a running countdown's action as it is. nullptr (logged) when there is no
    /// root to keep countdowns.
    static TimeManager* Obtain(const char* name, int64_t lengthTicks, std::function<void()> onExpired,
                               bool writeInSave);
    /// Obtains the countdown and makes sure its start is stored now (a reward was just taken).
    static TimeManager* Start(const char* name, int64_t lengthTicks, std::function<void()> onExpired);
    /// Writes the time left into `text` at once and then every 0.3 s of real time while both live;
    /// `ended` (when given) runs once the countdown is gone (it expired or was dropped).
    static Routine ShowRemainingTime(Ref<Text> text, Ref<TimeManager> timer, std::function<void()> ended = nullptr);
};

} // namespace portolan
