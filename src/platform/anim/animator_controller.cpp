/*
 * Builds the graph that an Animator plays. States and parameters are unique by name and found by a
 * linear search on the exact name, while transitions are simply kept in the order they are added.
 * State names in a transition are not checked here, so a transition may be added before the states
 * it joins.
 */
#include "platform/anim/animator_controller.h"

#include "platform/core/log.h"

namespace portolan {

AnimatorTransition& AnimatorTransition::When(std::string parameter, ConditionMode mode, float threshold) {
    conditions.push_back(AnimatorCondition{std::move(parameter), mode, threshold});
    return *this;
}

AnimatorTransition& AnimatorTransition::ExitTime(float normalized) {
    hasExitTime = true;
    exitTime = normalized;
    return *this;
}

AnimatorState& AnimatorState::AddBehaviour(std::shared_ptr<StateMachineBehaviour> behaviour) {
    // A null behaviour is dropped, so it never reaches the state's list.
    if (behaviour) behaviours.push_back(std::move(behaviour));
    return *this;
}

AnimatorState& AnimatorController::AddState(const std::string& name, std::shared_ptr<const AnimationClip> clip) {
    // Redefining a state swaps only its clip, even for a null one; its speed, its behaviours and
    // references handed out earlier stay as they were.
    if (AnimatorState* existing = FindState(name)) {
        Log::Warning("Animator state " + name + " defined twice; keeping the later clip.");
        existing->clip = std::move(clip);
        return *existing;
    }
    states_.push_back(AnimatorState{name, std::move(clip), 1.0f, {}});
    // A default named through SetDefaultState before the first AddState is kept, because the name
    // is then no longer empty.
    if (defaultState_.empty()) defaultState_ = name;
    return states_.back();
}

AnimatorState& AnimatorController::AddState(const std::string& name, AnimationClip clip) {
    return AddState(name, std::make_shared<const AnimationClip>(std::move(clip)));
}

void AnimatorController::AddParameter(AnimatorParameter parameter) {
    // Adding a known name replaces the whole entry, its type included: AddBool after AddFloat with
    // the same name leaves a Bool.
    for (auto& p : parameters_)
        if (p.name == parameter.name) {
            p = std::move(parameter);
            return;
        }
    parameters_.push_back(std::move(parameter));
}

void AnimatorController::AddTrigger(const std::string& name) {
    AddParameter({name, AnimatorParameterType::Trigger});
}

void AnimatorController::AddBool(const std::string& name, bool value) {
    AnimatorParameter p{name, AnimatorParameterType::Bool};
    p.defaultBool = value;
    AddParameter(std::move(p));
}

void AnimatorController::AddFloat(const std::string& name, float value) {
    AnimatorParameter p{name, AnimatorParameterType::Float};
    p.defaultFloat = value;
    AddParameter(std::move(p));
}

void AnimatorController::AddInt(const std::string& name, int value) {
    AnimatorParameter p{name, AnimatorParameterType::Int};
    p.defaultInt = value;
    AddParameter(std::move(p));
}

AnimatorTransition& AnimatorController::AddTransition(const std::string& from, const std::string& to) {
    transitions_.push_back(AnimatorTransition{from, to});
    return transitions_.back();
}

AnimatorTransition& AnimatorController::AddAnyStateTransition(const std::string& to) {
    transitions_.push_back(AnimatorTransition{std::string(), to});
    return transitions_.back();
}

const AnimatorState* AnimatorController::FindState(const std::string& name) const {
    for (const auto& s : states_)
        if (s.name == name) return &s;
    return nullptr;
}

AnimatorState* AnimatorController::FindState(const std::string& name) {
    for (auto& s : states_)
        if (s.name == name) return &s;
    return nullptr;
}

} // namespace portolan
