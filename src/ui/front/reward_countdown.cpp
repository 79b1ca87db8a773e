/*
 * Hands out named countdowns and keeps a time-left text up to date. Start goes through Obtain,
 * which asks the front-end root for its countdown store, so both give null when there is none.
 * ShowRemainingTime is a routine that runs beside them on a timer the caller already has.
 */
#include "ui/front/reward_countdown.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/ui/text.h"
#include "state/time_manager.h"
#include "ui/front/front_end_root.h"

namespace portolan {

TimeManager* RewardCountdown::Obtain(const char* name, int64_t lengthTicks, std::function<void()> onExpired,
                                     bool writeInSave) {
    IFrontEndRoot* root = IFrontEndRoot::Find();
    TimeManagerWrapper* wrapper = root ? root->Countdowns() : nullptr;
    if (!wrapper) {
        Log::Warning(std::string("Countdown '") + name + "': no root keeps countdowns here; the reward stays open.");
        return nullptr;
    }
    // Without an action the countdown keeps the one it has (another screen's).
    TimeManager::CompleteMethod method;
    // The stored callback takes a string and the caller's takes nothing, so a lambda adapts it.
    // Without the test an empty function would be wrapped into a non-empty one that throws when
    // called.
    if (onExpired) method = [expired = std::move(onExpired)](const std::string&) { expired(); };
    return wrapper->CreateNewTimeManager(name, lengthTicks, std::move(method), writeInSave);
}

TimeManager* RewardCountdown::Start(const char* name, int64_t lengthTicks, std::function<void()> onExpired) {
    TimeManager* timer = Obtain(name, lengthTicks, std::move(onExpired), true);
    // A countdown that already existed idle comes back unchanged: store its start now.
    if (timer && !timer->CheckIfExistInSave()) timer->InitWriteInSave();
    return timer;
}

Routine RewardCountdown::ShowRemainingTime(Ref<Text> text, Ref<TimeManager> timer, std::function<void()> ended) {
    // Both references are tested again after each wait, because either object can go away
    // meanwhile.
    while (text && timer && !timer->gameObject().IsDestroyPending()) {
        text->SetText(timer->GetRemainingTime());
        co_await WaitForSecondsRealtime(kRefreshSeconds);
    }
    // With the text gone there is no screen left to tell, so `ended` is not run.
    if (ended && text) ended();
}

} // namespace portolan
