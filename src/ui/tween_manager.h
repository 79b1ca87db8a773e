#pragma once
#include <any>
#include <string>

#include "platform/anim/ease.h"
#include "platform/anim/tween_args.h"
#include "platform/math/vector.h"

namespace portolan {

class GameObject;

/// Kinds of the move-family tweens.
enum class MoveTween {
    MoveTo = 0,
    ScaleTo = 1,
    MoveFrom = 2,
    ScaleFrom = 3,
    RotateTo = 4,
    RotateFrom = 5,
    RotateBy = 6
};
/// Kinds of the opacity tweens.
enum class FadeTween { FadeTo = 0, FadeFrom = 1 };

/// The game's one front to the tween runner. Every tween it starts runs in real time, untouched
/// by the game's time scale. Stateless: create one, call, drop it.
class TweenManager {
public:
    /// Tweens a number from `from` to `to`, calling the method `OnUpdateMethod` of `target` by name
    /// with the current value every frame and exactly `to` on the last step.
    void ValueTo(GameObject* target, float from, float to, float time, const std::string& OnUpdateMethod);
    void ValueTo(GameObject* target, const Vector3& from, const Vector3& to, float time,
                 const std::string& OnUpdateMethod);

    void MakeTween(MoveTween tweenType, GameObject* objToTween, float customX, float customY, float customZ,
                   float customTime, EaseType easeType, bool isLocal, const std::string& OnCompleteMethod,
                   GameObject* onCompleteTarget, float customTweenDelay, const std::string& customTweenName);
    /// `useTime` false passes `customTime` as a speed instead of a duration.
    void MakeTween(MoveTween tweenType, GameObject* objToTween, float customX, float customY, float customZ,
                   bool useTime, float customTime, EaseType easeType, bool isLocal, const std::string& OnCompleteMethod,
                   GameObject* onCompleteTarget, const std::any& onCompletePrams, float customTweenDelay,
                   const std::string& customTweenName);
    void MakeTween(FadeTween tweenType, GameObject* objToTween, float customAlpha, float customTime, EaseType easeType,
                   const std::string& OnCompleteMethod, GameObject* onCompleteTarget, float customTweenDelay,
                   const std::string& customTweenName);

    // The argument sets the calls above hand to the runner, in the runner's key order.
    static TweenArgs ValueArgs(float from, float to, float time, const std::string& OnUpdateMethod);
    static TweenArgs ValueArgs(const Vector3& from, const Vector3& to, float time, const std::string& OnUpdateMethod);
    static TweenArgs MoveArgs(float customX, float customY, float customZ, bool useTime, float customTime,
                              EaseType easeType, bool isLocal, const std::string& OnCompleteMethod,
                              GameObject* onCompleteTarget, const std::any& onCompletePrams, float customTweenDelay,
                              const std::string& customTweenName);
    static TweenArgs FadeArgs(float customAlpha, float customTime, EaseType easeType, float customTweenDelay,
                              const std::string& customTweenName);

private:
    static void Dispatch(MoveTween tweenType, GameObject* objToTween, const TweenArgs& args);
};

} // namespace portolan
