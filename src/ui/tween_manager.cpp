/*
 * Turns plain parameters into the keyed argument sets that TweenRunner reads, and starts the tween
 * of the requested kind. The public calls build their set with one of the static Args helpers;
 * both move forms then go through Dispatch, while the value and fade forms call the runner
 * themselves. Each helper sets "ignoretimescale", so a new one has to do the same to keep tweens
 * independent of the game's time scale. Nothing is stored between calls.
 */
#include "ui/tween_manager.h"

#include "platform/anim/tween_runner.h"
#include "platform/core/log.h"

namespace portolan {

// Hash takes keys and values in turn, so an added key needs its value right after it. The update
// method travels as a name, and a renamed method has to be changed at the callers' strings too.
TweenArgs TweenManager::ValueArgs(float from, float to, float time, const std::string& OnUpdateMethod) {
    return TweenArgs::Hash("from", from, "to", to, "time", time, "ignoretimescale", true, "onupdate", OnUpdateMethod);
}

// Uses the same keys as the number form; only the type of "from" and "to" differs, and the update
// method has to accept a Vector3.
TweenArgs TweenManager::ValueArgs(const Vector3& from, const Vector3& to, float time,
                                  const std::string& OnUpdateMethod) {
    return TweenArgs::Hash("from", from, "to", to, "time", time, "ignoretimescale", true, "onupdate", OnUpdateMethod);
}

// Serves the scale and rotate kinds as well as the moves: x, y and z have no meaning of their own
// here, and the kind chosen in Dispatch decides what they change.
TweenArgs TweenManager::MoveArgs(float customX, float customY, float customZ, bool useTime, float customTime,
                                 EaseType easeType, bool isLocal, const std::string& OnCompleteMethod,
                                 GameObject* onCompleteTarget, const std::any& onCompletePrams, float customTweenDelay,
                                 const std::string& customTweenName) {
    TweenArgs args = TweenArgs::Hash("x", customX, "y", customY, "z", customZ);
    // Only one of the two keys is set. A customTime of 2 means a duration of 2 with useTime true,
    // and a speed of 2 with it false.
    args.Set(useTime ? "time" : "speed", customTime);
    args.Set("ignoretimescale", true);
    args.Set("delay", customTweenDelay);
    args.Set("name", customTweenName);
    args.Set("easetype", easeType);
    args.Set("islocal", isLocal);
    // Without a target the method name is dropped as well, so naming a completion method alone has
    // no effect.
    if (onCompleteTarget) {
        args.Set("oncompletetarget", onCompleteTarget);
        args.Set("oncomplete", OnCompleteMethod);
        // An empty std::any leaves the key out altogether, so "no parameter" differs from a
        // parameter that holds a zero or a null pointer.
        if (onCompletePrams.has_value()) args.SetAny("oncompleteparams", onCompletePrams);
    }
    return args;
}

TweenArgs TweenManager::FadeArgs(float customAlpha, float customTime, EaseType easeType, float customTweenDelay,
                                 const std::string& customTweenName) {
    return TweenArgs::Hash("alpha", customAlpha, "time", customTime, "ignoretimescale", true, "delay", customTweenDelay,
                           "name", customTweenName, "easetype", easeType);
}

// The callback goes to the target by name and nothing refers back to this object, so the manager
// may be gone before the tween ends.
void TweenManager::ValueTo(GameObject* target, float from, float to, float time, const std::string& OnUpdateMethod) {
    TweenRunner::ValueTo(target, ValueArgs(from, to, time, OnUpdateMethod));
}

void TweenManager::ValueTo(GameObject* target, const Vector3& from, const Vector3& to, float time,
                           const std::string& OnUpdateMethod) {
    TweenRunner::ValueTo(target, ValueArgs(from, to, time, OnUpdateMethod));
}

// The short form: customTime is always a duration, and the empty std::any means the completion
// method is given no parameter.
void TweenManager::MakeTween(MoveTween tweenType, GameObject* objToTween, float customX, float customY, float customZ,
                             float customTime, EaseType easeType, bool isLocal, const std::string& OnCompleteMethod,
                             GameObject* onCompleteTarget, float customTweenDelay, const std::string& customTweenName) {
    Dispatch(tweenType, objToTween,
             MoveArgs(customX, customY, customZ, true, customTime, easeType, isLocal, OnCompleteMethod,
                      onCompleteTarget, std::any{}, customTweenDelay, customTweenName));
}

// The full form, for callers that need a speed or a completion parameter. It differs from the
// short one only in passing these two on.
void TweenManager::MakeTween(MoveTween tweenType, GameObject* objToTween, float customX, float customY, float customZ,
                             bool useTime, float customTime, EaseType easeType, bool isLocal,
                             const std::string& OnCompleteMethod, GameObject* onCompleteTarget,
                             const std::any& onCompletePrams, float customTweenDelay,
                             const std::string& customTweenName) {
    Dispatch(tweenType, objToTween,
             MoveArgs(customX, customY, customZ, useTime, customTime, easeType, isLocal, OnCompleteMethod,
                      onCompleteTarget, onCompletePrams, customTweenDelay, customTweenName));
}

void TweenManager::MakeTween(FadeTween tweenType, GameObject* objToTween, float customAlpha, float customTime,
                             EaseType easeType, const std::string& /*OnCompleteMethod*/,
                             GameObject* /*onCompleteTarget*/, float customTweenDelay,
                             const std::string& customTweenName) {
    // The completion arguments are accepted for symmetry with the move form but not passed on.
    TweenArgs args = FadeArgs(customAlpha, customTime, easeType, customTweenDelay, customTweenName);
    // Both known kinds return from inside the switch, so the error line below is reached only by a
    // value cast from outside the enum.
    switch (tweenType) {
    case FadeTween::FadeTo:
        TweenRunner::FadeTo(objToTween, args);
        return;
    case FadeTween::FadeFrom:
        TweenRunner::FadeFrom(objToTween, args);
        return;
    }
    // Here the call ends with the message and no tween starts, while Dispatch falls back to a
    // move.
    Log::Error("tweenType " + std::to_string(int(tweenType)) + " does not exist");
}

// Each case returns, so a new kind needs a case of its own here or it ends up in the fallback at
// the bottom.
void TweenManager::Dispatch(MoveTween tweenType, GameObject* objToTween, const TweenArgs& args) {
    switch (tweenType) {
    case MoveTween::MoveTo:
        TweenRunner::MoveTo(objToTween, args);
        return;
    case MoveTween::ScaleTo:
        TweenRunner::ScaleTo(objToTween, args);
        return;
    case MoveTween::MoveFrom:
        TweenRunner::MoveFrom(objToTween, args);
        return;
    case MoveTween::ScaleFrom:
        TweenRunner::ScaleFrom(objToTween, args);
        return;
    case MoveTween::RotateTo:
        TweenRunner::RotateTo(objToTween, args);
        return;
    case MoveTween::RotateFrom:
        TweenRunner::RotateFrom(objToTween, args);
        return;
    case MoveTween::RotateBy:
        TweenRunner::RotateBy(objToTween, args);
        return;
    }
    Log::Error("tweenType " + std::to_string(int(tweenType)) + " does not exist");
    // An unknown kind, such as 7, is logged and then run as MoveTo with the same arguments, so the
    // object still moves and a completion method in the set is still handed to the runner.
    TweenRunner::MoveTo(objToTween, args);
}

} // namespace portolan
