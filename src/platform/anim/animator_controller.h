#pragma once
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/animation_clip.h"

namespace portolan {

class Animator;

/// What listeners learn about a state that was entered or left.
struct AnimatorStateInfo {
    std::string name;
    /// Seconds into the state and the clip's length (0 for a state without a clip).
    float time = 0;
    float length = 0;
    /// time / length, growing past 1 for a clip that has ended (or looped).
    float normalizedTime = 0;
    bool loop = false;
    bool IsName(const std::string& stateName) const { return name == stateName; }
};

/// Code attached to a state; the animator calls it as the state is entered, updated and left.
class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;
    virtual void OnStateEnter(Animator&, const AnimatorStateInfo&) {}
    virtual void OnStateUpdate(Animator&, const AnimatorStateInfo&) {}
    virtual void OnStateExit(Animator&, const AnimatorStateInfo&) {}
};

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Trigger;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

/// One test of a transition. A trigger or bool passes with `If`; numbers compare with `threshold`.
struct AnimatorCondition {
    std::string parameter;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0;
};

/// A move from one state to another (or from any state). It is taken when all conditions hold
/// and, with `hasExitTime`, once the state's normalised time reaches `exitTime`. Moves are cuts:
/// the next state starts at its first frame. Triggers used by the conditions are consumed.
struct AnimatorTransition {
    std::string from; // empty for an any-state transition
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;
    /// Any-state transitions only: may lead back into the state already playing.
    bool canTransitionToSelf = false;

    AnimatorTransition& When(std::string parameter, ConditionMode mode = ConditionMode::If, float threshold = 0);
    AnimatorTransition& ExitTime(float normalized = 1.0f);
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;
    float speed = 1.0f;
    std::vector<std::shared_ptr<StateMachineBehaviour>> behaviours;

    AnimatorState& AddBehaviour(std::shared_ptr<StateMachineBehaviour> behaviour);
};

/// States, parameters and transitions built in code and shared by any number of animators.
///
///     auto c = std::make_shared<AnimatorController>();
///     c->AddState("Idle", idleClip);
///     c->AddState("Drop", dropClip);
///     c->AddTrigger("Drop");
///     c->AddTransition("Idle", "Drop").When("Drop");
///     c->AddTransition("Drop", "Idle").ExitTime();
class AnimatorController {
public:
    /// The first state added is the default unless SetDefaultState names another.
    AnimatorState& AddState(const std::string& name, std::shared_ptr<const AnimationClip> clip = nullptr);
    AnimatorState& AddState(const std::string& name, AnimationClip clip);
    void SetDefaultState(const std::string& name) { defaultState_ = name; }
    const std::string& defaultState() const { return defaultState_; }

    void AddTrigger(const std::string& name);
    void AddBool(const std::string& name, bool value = false);
    void AddFloat(const std::string& name, float value = 0);
    void AddInt(const std::string& name, int value = 0);

    AnimatorTransition& AddTransition(const std::string& from, const std::string& to);
    AnimatorTransition& AddAnyStateTransition(const std::string& to);

    /// nullptr when absent.
    const AnimatorState* FindState(const std::string& name) const;
    AnimatorState* FindState(const std::string& name);
    const std::deque<AnimatorState>& states() const { return states_; }
    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
    const std::deque<AnimatorTransition>& transitions() const { return transitions_; }

private:
    void AddParameter(AnimatorParameter parameter);

    std::deque<AnimatorState> states_; // deques: returned references stay valid
    std::vector<AnimatorParameter> parameters_;
    std::deque<AnimatorTransition> transitions_;
    std::string defaultState_;
};

} // namespace portolan
