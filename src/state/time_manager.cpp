/*
 * Runs named countdowns against the wall clock, so time passed while the program was closed counts
 * too. The wrapper finds or creates one child object per name, and Init fills its timer. When the
 * countdown is to be saved, LoadTime fetches or stores the start moment and StartLoop begins the
 * periodic check. CheckOnce compares whole elapsed seconds with the length; on expiry it calls
 * back, and TimeExipre then removes the entry and the object. Init has to come first, because the
 * other steps use the tracker, name and length it sets.
 */
#include "state/time_manager.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/core/wall_clock.h"
#include "state/game_status_tracker.h"

namespace portolan {

namespace {

constexpr int64_t kTicksPerSecond = WallClock::kTicksPerSecond;

// The width of two pads short numbers but does not cut long ones, so callers reduce each part to
// its range first.
std::string TwoDigits(int64_t h, int64_t m, int64_t s) {
    char text[48];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", (long long)h, (long long)m, (long long)s);
    return text;
}

} // namespace

std::string FormatCountdownLength(int64_t ticks) {
    int64_t seconds = std::llabs(ticks) / kTicksPerSecond;
    // For 90061 seconds this gives 1 day and a rest of 01:01:01, so the text is "1.01:01:01".
    int64_t days = seconds / 86400;
    std::string text = TwoDigits(seconds / 3600 % 24, seconds / 60 % 60, seconds % 60);
    return days > 0 ? std::to_string(days) + "." + text : text;
}

std::string FormatRemainingTime(int64_t ticks) {
    // A running countdown has a negative span, so the sign is dropped first. A span of 25 hours
    // shows as "01:00:00".
    int64_t seconds = std::llabs(ticks) / kTicksPerSecond;
    return TwoDigits(seconds / 3600 % 24, seconds / 60 % 60, seconds % 60);
}

std::string FormatPlayTime(int64_t milliseconds) {
    // 93784000 ms are 93784 seconds, shown as "01:02:03:04".
    int64_t seconds = std::llabs(milliseconds) / 1000;
    char text[64];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld:%02lld", (long long)(seconds / 86400),
                  (long long)(seconds / 3600 % 24), (long long)(seconds / 60 % 60), (long long)(seconds % 60));
    return text;
}

void TimeManager::Init(GameStatusTracker* gameStatus, const std::string& name, int64_t expireTicks,
                       CompleteMethod method, Ref<Object> owner, bool writeInSave) {
    gameStatus_ = gameStatus;
    saveName_ = name;
    expireTime_ = expireTicks;
    SetOnComplete(std::move(method), owner);
    // A provisional start that InitWriteInSave replaces with the stored one. Without writeInSave
    // it stays, and no check loop runs until one is started separately.
    savedTime_ = WallClock::UtcNowTicks();
    if (writeInSave) InitWriteInSave();
}

void TimeManager::SetOnComplete(CompleteMethod method, Ref<Object> owner) {
    onCompleteMethod_ = std::move(method);
    // Remembers that an owner was given, because an owner that has since died would otherwise look
    // the same as none at all.
    hasOwner_ = bool(owner);
    owner_ = owner;
}

int64_t TimeManager::LoadTime(const std::string& name) {
    if (gameStatus_ && gameStatus_->CheckIfExistInTimeHolder(name)) {
        std::string text = gameStatus_->GetValueFromKeyTimeHodler(name);
        if (auto ticks = WallClock::FromTickText(text)) {
            int64_t now = WallClock::UtcNowTicks();
            if (*ticks <= now) return *ticks;
            // The clock was set back past the start: the countdown runs its length from now.
            Log::Warning("Countdown '" + name + "' starts in the future; restarting it now");
            // The old entry goes before the new one is added, so the name is not held twice.
            gameStatus_->DeleteTimeFromTimeHolder(name);
            SaveTime(name);
            return now;
        }
        Log::Error("Countdown '" + name + "' has an unreadable start '" + text + "'; dropped as expired");
        gameStatus_->DeleteTimeFromTimeHolder(name);
        gameStatus_->SaveGameStatus(false);
        // A start exactly one length ago makes the next check find the countdown expired: for 3600
        // seconds, 3600 / 3600 is 1.
        return WallClock::UtcNowTicks() - expireTime_;
    }
    SaveTime(name);
    return WallClock::UtcNowTicks();
}

void TimeManager::SaveTime(const std::string& name) {
    if (!gameStatus_) return;
    gameStatus_->AddTimeToTimeHolder(name, WallClock::ToTickText(WallClock::UtcNowTicks()),
                                     FormatCountdownLength(expireTime_));
    gameStatus_->SaveGameStatus(false);
}

void TimeManager::InitWriteInSave() {
    // The start is loaded before the loop begins, because each check measures from it.
    savedTime_ = LoadTime(saveName_);
    StartLoop();
}

void TimeManager::CheckIfTimeExpire() {
    StartLoop();
}

bool TimeManager::CheckIfExistInSave() {
    // Unlike LoadTime, this stores no new start when the name has none.
    if (!gameStatus_ || !gameStatus_->CheckIfExistInTimeHolder(saveName_)) return false;
    std::string text = gameStatus_->GetValueFromKeyTimeHodler(saveName_);
    if (WallClock::FromTickText(text)) return true;
    Log::Error("Countdown '" + saveName_ + "' has an unreadable start '" + text + "'; dropped as expired");
    gameStatus_->DeleteTimeFromTimeHolder(saveName_);
    gameStatus_->SaveGameStatus(false);
    return false;
}

void TimeManager::TimeExipre() {
    if (gameStatus_) {
        gameStatus_->DeleteTimeFromTimeHolder(saveName_);
        gameStatus_->SaveGameStatus(false);
    }
    // A loop that expires the countdown ends by itself; stopping it from inside would free it mid-run.
    if (loop_ && !inLoop_) StopCoroutine(loop_);
    loop_ = 0;
    running_ = false;
    // The whole object goes, not just the component, so a pointer to this timer must not be kept
    // past expiry.
    Destroy(&gameObject());
}

int64_t TimeManager::GetRemainingTimeSpan() const {
    // With a length of 3600 seconds and 600 elapsed this is -3000 seconds in ticks; it reaches 0
    // at the end and is positive after it.
    return (WallClock::UtcNowTicks() - savedTime_) - expireTime_;
}

double TimeManager::GetRemainingHours() const {
    return GetRemainingSeconds() / 3600.0;
}
double TimeManager::GetRemainingMinutes() const {
    return GetRemainingSeconds() / 60.0;
}
double TimeManager::GetRemainingSeconds() const {
    // The absolute value reads as time left while the countdown runs, but grows again once the end
    // has passed.
    return std::fabs(double(GetRemainingTimeSpan()) / double(kTicksPerSecond));
}

std::string TimeManager::GetRemainingTime() const {
    return FormatRemainingTime(GetRemainingTimeSpan());
}

bool TimeManager::CheckOnce() {
    int64_t now = WallClock::UtcNowTicks();
    if (now < savedTime_) {
        Log::Warning("Countdown '" + saveName_ + "' starts in the future; restarting it now");
        savedTime_ = now;
        // Only a countdown that has an entry is written again; one kept in memory alone just moves
        // its start.
        if (gameStatus_ && gameStatus_->CheckIfExistInTimeHolder(saveName_)) {
            gameStatus_->DeleteTimeFromTimeHolder(saveName_);
            SaveTime(saveName_);
        }
    }
    int64_t length = expireTime_ / kTicksPerSecond;
    int64_t elapsed = (now - savedTime_) / kTicksPerSecond;
    // Whole division gives 0 until the full length has passed: 3599 / 3600 is 0, 3600 / 3600 is 1.
    // A length under one second counts as 0 and is tested first, which prevents a division by
    // zero.
    if (length == 0 || elapsed / length <= 0) return false;
    // Copy first: the callback may hand the countdown to someone else.
    CompleteMethod method = onCompleteMethod_;
    // With no owner given the callback is free to run; with a dead owner it is skipped, yet the
    // countdown still expires.
    bool ownerAlive = !hasOwner_ || bool(owner_);
    if (method && ownerAlive) method(saveName_);
    // Runs after the callback, which can therefore still find the countdown's entry in the record.
    TimeExipre();
    return true;
}

void TimeManager::StartLoop() {
    // Stopping the earlier loop first keeps a repeated start from leaving two loops on one
    // countdown.
    if (loop_) StopCoroutine(loop_);
    loop_ = 0;
    running_ = true;
    loop_ = StartCoroutine(CheckLoop());
}

Routine TimeManager::CheckLoop() {
    while (true) {
        // Set around this call only, so that TimeExipre called from elsewhere between two checks
        // does stop the loop.
        inLoop_ = true;
        bool expired = CheckOnce();
        inLoop_ = false;
        if (expired) co_return;
        co_await WaitForSecondsRealtime(kCheckPeriod);
    }
}

TimeManager* TimeManagerWrapper::CreateNewTimeManager(const std::string& name, int64_t expireTicks,
                                                      TimeManager::CompleteMethod method, bool writeInSave,
                                                      Ref<Object> owner) {
    if (Transform* existing = transform().Find(name)) {
        // An object already due for destruction may still be found by name; it is passed over and
        // a fresh countdown is made.
        if (auto* timer = existing->gameObject().GetComponent<TimeManager>();
            timer && !existing->gameObject().IsDestroyPending()) {
            // An existing countdown keeps its length and start. An empty method leaves its present
            // callback and owner in place.
            if (method) timer->SetOnComplete(std::move(method), owner);
            return timer;
        }
    }
    GameObject* holder = GameObject::Create(name, &transform());
    auto* timer = holder->AddComponent<TimeManager>();
    timer->Init(gameObject().GetComponent<GameStatusTracker>(), name, expireTicks, std::move(method), owner,
                writeInSave);
    return timer;
}

} // namespace portolan
