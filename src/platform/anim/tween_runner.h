#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/ease.h"
#include "platform/anim/tween_args.h"
#include "platform/core/engine.h"

namespace portolan {

class GameObject;

enum class LoopType { none, loop, pingPong };

/// Tweens of values, positions, scales, rotations and opacity, addressed by named arguments:
///
/// | name | meaning (default) |
/// |---|---|
/// | "time" | seconds (1) |
/// | "speed" | units per second instead of "time" (degrees per second for rotations) |
/// | "delay" | seconds before the start (0); start values are read when it ends |
/// | "easetype" | EaseType, its number or its name (easeOutExpo) |
/// | "looptype" | LoopType or "none" / "loop" / "pingPong" (none) |
/// | "ignoretimescale" | advance with real time instead of scaled time (false) |
/// | "islocal" | move and rotate in the parent's space instead of the world (false) |
/// | "name" | name for Stop(object, name) and StopByName |
/// | "from", "to" | ValueTo: both float, Vector3 or Color |
/// | "position" or "x" "y" "z" | MoveTo / MoveFrom / MoveBy; missing axes keep their value |
/// | "scale" or "x" "y" "z" | ScaleTo / ScaleFrom; ScaleBy multiplies ("amount" also accepted) |
/// | "rotation" or "x" "y" "z" | RotateTo / RotateFrom, Euler degrees; RotateBy adds degrees ("amount") |
/// | "alpha" | FadeTo / FadeFrom opacity (0); "includechildren" (true) also fades the children |
/// | "onupdate", "onupdatetarget" | method called each frame with the current value (ValueTo) |
/// | "oncomplete", "oncompletetarget", "oncompleteparams" | method called at the end, with the params |
///
/// Methods are names registered with Component::RegisterMethod, sent to every component of the
/// target (the tween's object unless the *target argument names another). The value arrives as
/// std::any holding float, Vector3 or Color; the last update carries exactly "to". Fades drive
/// the "alpha" float (or the alpha of the "color") in the object's AnimatedProperties.
///
/// A tween first advances on the frame after it was made, pauses while its object is inactive
/// and ends silently when its object is destroyed. A new move, scale, rotate or fade tween on an
/// object replaces the running one of the same kind; value tweens run side by side.
class TweenRunner final : public EngineSystem {
public:
    /// The runner, added to the engine's systems on first use.
    static TweenRunner& Get();

    /// Each returns false (and logs why) when the arguments cannot make a tween.
    static bool ValueTo(GameObject* target, const TweenArgs& args);
    static bool MoveTo(GameObject* target, const TweenArgs& args);
    static bool MoveFrom(GameObject* target, const TweenArgs& args);
    static bool MoveBy(GameObject* target, const TweenArgs& args);
    static bool ScaleTo(GameObject* target, const TweenArgs& args);
    static bool ScaleFrom(GameObject* target, const TweenArgs& args);
    static bool ScaleBy(GameObject* target, const TweenArgs& args);
    static bool RotateTo(GameObject* target, const TweenArgs& args);
    static bool RotateFrom(GameObject* target, const TweenArgs& args);
    static bool RotateBy(GameObject* target, const TweenArgs& args);
    static bool FadeTo(GameObject* target, const TweenArgs& args);
    static bool FadeFrom(GameObject* target, const TweenArgs& args);

    /// Stopped tweens make no further calls.
    static void StopAll();
    static void Stop(GameObject* target);
    static void Stop(GameObject* target, const std::string& name);
    static void StopByName(const std::string& name);
    /// Running (or waiting) tweens, all or of one object.
    static int Count();
    static int Count(GameObject* target);

    void AfterUpdate() override;
    void OnReset() override;

    struct Tween;
    ~TweenRunner() override;

private:
    TweenRunner();
    bool Add(std::unique_ptr<Tween> tween);
    void Advance(Tween& tween);

    std::vector<std::unique_ptr<Tween>> tweens_;
};

} // namespace portolan
