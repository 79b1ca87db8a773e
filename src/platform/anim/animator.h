#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "platform/anim/animator_controller.h"
#include "platform/core/component.h"
#include "platform/core/event.h"

namespace portolan {

enum class AnimatorUpdateMode {
    /// Follows the game's time scale.
    Normal,
    /// Real frame time: keeps playing while the game is paused.
    UnscaledTime,
};

/// Plays an AnimatorController on its object. Advanced once per frame after Update (before
/// LateUpdate) while enabled and active. Tracks write local position, scale and Euler rotation of
/// the object or of named children, and colours and floats registered in AnimatedProperties.
/// Animation events call the named method on every component of the object (SendMessage).
/// A state exit is announced by `stateExited`, then by the class-wide AnyStateExited(), then to
/// the state's behaviours; by then the animator already stands in the next state.
class Animator final : public Component {
public:
    /// Replaces the controller and starts over from its default state on the next step.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }

    float speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed; }
    AnimatorUpdateMode updateMode() const { return updateMode_; }
    void SetUpdateMode(AnimatorUpdateMode mode) { updateMode_ = mode; }

    /// A trigger stays set until a transition uses it or it is reset.
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;

    /// Jumps to the state at once (the current state is left with the usual notifications).
    void Play(const std::string& stateName, float normalizedTime = 0.0f);

    /// The current state; an empty name before the first step.
    AnimatorStateInfo GetCurrentStateInfo() const;
    bool IsInState(const std::string& stateName) const { return current_ && current_->name == stateName; }

    /// Advances by `deltaSeconds` of the animator's clock (before `speed`). The frame loop calls
    /// it; tests and tools may step it directly.
    void Step(float deltaSeconds);

    /// This animator left a state.
    Event<const AnimatorStateInfo&> stateExited;
    /// This animator entered a state.
    Event<const AnimatorStateInfo&> stateEntered;
    /// Every animator's state exits, for managers that listen to all of them.
    static Event<Animator&, const AnimatorStateInfo&>& AnyStateExited();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Parameter {
        AnimatorParameterType type;
        float f = 0;
        int i = 0;
        bool b = false;
    };

    void Initialise();
    Parameter* FindParameter(const std::string& name, AnimatorParameterType type, const char* action);
    const Parameter* FindParameter(const std::string& name) const;
    void EnterState(const AnimatorState* state, float time, const AnimatorState* leaving, bool notify);
    bool FireEvents(float from, float to, bool includeStart);
    void ApplyPose(float clipTime);
    bool TryTransitions();
    bool ConditionsHold(const AnimatorTransition& t) const;
    AnimatorStateInfo InfoOf(const AnimatorState& state, float time) const;
    Transform* ResolveTarget(const std::string& path);
    void WarnOnce(const std::string& message);

    std::shared_ptr<const AnimatorController> controller_;
    float speed_ = 1.0f;
    AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Normal;
    std::unordered_map<std::string, Parameter> parameters_;
    const AnimatorState* current_ = nullptr;
    float time_ = 0;
    bool freshState_ = true; // the next step also covers events at the very start
    bool endApplied_ = false;
    uint64_t stateSerial_ = 0;
    std::string pendingPlay_;
    float pendingPlayTime_ = 0;
    std::unordered_set<std::string> warned_;
};

} // namespace portolan
