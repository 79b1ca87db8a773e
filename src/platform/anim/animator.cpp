/*
 * Runs animation state machines: a shared system steps each enabled animator once per frame, after
 * Update. A step moves the state's clock, fires the clip events it passed, applies the pose, calls
 * the state's behaviours and then looks for a transition. Events, listeners and behaviours are
 * outside code that may destroy the animator or change its state in the middle of a call. The code
 * therefore holds a Ref to itself and compares stateSerial_, which grows with every state entry
 * and controller change, before it goes on.
 */
#include "platform/anim/animator.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/anim/animated_properties.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace portolan {
namespace {

/// Steps every enabled animator after Update, in the order they were enabled.
class AnimatorSystem final : public EngineSystem {
public:
    static AnimatorSystem& Get() {
        static AnimatorSystem system;
        static bool registered = false;
        // Registers with the engine on the first call only, so the system exists once some
        // animator needs it.
        if (!registered) {
            Engine::AddSystem(&system);
            registered = true;
        }
        return system;
    }

    void Add(Animator* animator) {
        Ref<Animator> ref(animator);
        // Adding an animator that is already listed does nothing, so it cannot be stepped twice in
        // a frame.
        if (std::find(animators_.begin(), animators_.end(), ref) == animators_.end()) animators_.push_back(ref);
    }
    void Remove(Animator* animator) { std::erase(animators_, Ref<Animator>(animator)); }

    void AfterUpdate() override {
        // Steps a copy because handlers may enable or disable animators, which changes animators_
        // during the loop. An animator enabled here is first stepped in the next frame.
        std::vector<Ref<Animator>> snapshot = animators_;
        for (auto& ref : snapshot) {
            Animator* a = ref.Get();
            // An animator from the snapshot may have been destroyed or disabled by one stepped
            // earlier in this same loop.
            if (!a || a->IsDestroyPending() || !a->isActiveAndEnabled()) continue;
            float dt =
                a->updateMode() == AnimatorUpdateMode::UnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
            a->Step(dt);
        }
        std::erase_if(animators_, [](const Ref<Animator>& r) { return !r; });
    }

    void OnReset() override { animators_.clear(); }

private:
    std::vector<Ref<Animator>> animators_;
};

// Guards against runaway event loops when a tiny looping clip meets a huge step.
constexpr int MaxLoopsPerStep = 8;

} // namespace

Event<Animator&, const AnimatorStateInfo&>& Animator::AnyStateExited() {
    // One event shared by all animators; the raised arguments tell a listener which animator left
    // which state.
    static Event<Animator&, const AnimatorStateInfo&> event;
    return event;
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    Initialise();
}

void Animator::Initialise() {
    // Parameters return to the controller's defaults, so values set before SetController are lost.
    // No exit is announced for the old state, and the next Step enters the default state unless
    // Play comes first.
    parameters_.clear();
    current_ = nullptr;
    time_ = 0;
    freshState_ = true;
    endApplied_ = false;
    // Lets a step or state entry that is still running notice that its state is gone.
    ++stateSerial_;
    if (!controller_) return;
    for (const auto& p : controller_->parameters()) {
        Parameter value{p.type};
        value.f = p.defaultFloat;
        value.i = p.defaultInt;
        value.b = p.defaultBool;
        parameters_[p.name] = value;
    }
}

void Animator::OnEnable() {
    AnimatorSystem::Get().Add(this);
}
void Animator::OnDisable() {
    AnimatorSystem::Get().Remove(this);
}
void Animator::OnDestroy() {
    AnimatorSystem::Get().Remove(this);
}

void Animator::WarnOnce(const std::string& message) {
    // The whole message text is the key, so each distinct problem is logged once per animator,
    // even when it recurs every frame.
    if (warned_.insert(message).second) Log::Warning(message);
}

// Used by the setters: an unknown name or a wrong type gives a warning and null, and the setter
// then changes nothing.
Animator::Parameter* Animator::FindParameter(const std::string& name, AnimatorParameterType type, const char* action) {
    auto it = parameters_.find(name);
    if (it == parameters_.end()) {
        WarnOnce(std::string("Animator on ") + this->name() + ": no parameter \"" + name + "\" to " + action);
        return nullptr;
    }
    if (it->second.type != type) {
        WarnOnce(std::string("Animator on ") + this->name() + ": parameter \"" + name + "\" has another type than " +
                 action + " expects");
        return nullptr;
    }
    return &it->second;
}

// Used by the getters and by transition conditions: it neither warns nor checks the type, and an
// unknown name reads as false or zero.
const Animator::Parameter* Animator::FindParameter(const std::string& name) const {
    auto it = parameters_.find(name);
    return it == parameters_.end() ? nullptr : &it->second;
}

void Animator::SetTrigger(const std::string& name) {
    // The trigger stays set until a transition that names it in a condition is taken, or until
    // ResetTrigger.
    if (auto* p = FindParameter(name, AnimatorParameterType::Trigger, "SetTrigger")) p->b = true;
}
void Animator::ResetTrigger(const std::string& name) {
    if (auto* p = FindParameter(name, AnimatorParameterType::Trigger, "ResetTrigger")) p->b = false;
}
void Animator::SetBool(const std::string& name, bool value) {
    if (auto* p = FindParameter(name, AnimatorParameterType::Bool, "SetBool")) p->b = value;
}
bool Animator::GetBool(const std::string& name) const {
    const Parameter* p = FindParameter(name);
    return p && p->b;
}
void Animator::SetFloat(const std::string& name, float value) {
    if (auto* p = FindParameter(name, AnimatorParameterType::Float, "SetFloat")) p->f = value;
}
float Animator::GetFloat(const std::string& name) const {
    const Parameter* p = FindParameter(name);
    return p ? p->f : 0.0f;
}
void Animator::SetInteger(const std::string& name, int value) {
    if (auto* p = FindParameter(name, AnimatorParameterType::Int, "SetInteger")) p->i = value;
}
int Animator::GetInteger(const std::string& name) const {
    const Parameter* p = FindParameter(name);
    return p ? p->i : 0;
}

AnimatorStateInfo Animator::InfoOf(const AnimatorState& state, float time) const {
    AnimatorStateInfo info;
    info.name = state.name;
    info.time = time;
    info.length = state.clip ? state.clip->length() : 0.0f;
    info.loop = state.clip && state.clip->loop();
    // For a looping clip this keeps growing: 5 seconds into a 2 second clip is 2.5. A state
    // without a clip, or with one of zero length, reads 1 and so counts as finished at once.
    info.normalizedTime = info.length > 0 ? time / info.length : 1.0f;
    return info;
}

AnimatorStateInfo Animator::GetCurrentStateInfo() const {
    if (!current_) return {};
    return InfoOf(*current_, time_);
}

void Animator::Play(const std::string& stateName, float normalizedTime) {
    if (!controller_) {
        WarnOnce("Animator on " + name() + " has no controller; cannot play " + stateName);
        return;
    }
    const AnimatorState* state = controller_->FindState(stateName);
    if (!state) {
        WarnOnce("Animator on " + name() + ": no state \"" + stateName + "\" to play");
        return;
    }
    float length = state->clip ? state->clip->length() : 0.0f;
    // The start is a fraction of the clip: 0.5 of a 2 second clip enters at 1 second. Playing the
    // current state again restarts it and still raises its exit and enter notices. When nothing
    // was playing there is no exit to report.
    EnterState(state, normalizedTime * length, current_, current_ != nullptr);
}

Transform* Animator::ResolveTarget(const std::string& path) {
    if (path.empty()) return &transform();
    return transform().Find(path);
}

// Writes each track's value at clipTime to its target. The caller must already have wrapped or
// clamped the time, since tracks just hold their last value beyond the end.
void Animator::ApplyPose(float clipTime) {
    if (!current_ || !current_->clip) return;
    for (const AnimationTrack& track : current_->clip->tracks()) {
        Transform* target = ResolveTarget(track.targetPath());
        if (!target) {
            WarnOnce("Animator on " + name() + ": no child \"" + track.targetPath() + "\" for clip " +
                     current_->clip->name());
            // A missing child costs only its own track; the rest of the pose is still applied.
            continue;
        }
        Vector4 v = track.Evaluate(clipTime);
        switch (track.property()) {
        case TrackProperty::LocalPosition:
            target->SetLocalPosition(v.xyz());
            break;
        case TrackProperty::LocalScale:
            target->SetLocalScale(v.xyz());
            break;
        case TrackProperty::LocalEulerAngles:
            target->SetLocalEulerAngles(v.xyz());
            break;
        case TrackProperty::Color:
        case TrackProperty::Float:
        case TrackProperty::Vector: {
            // Find is used so that playing a clip never adds a registry to a target that has none.
            AnimatedProperties* props = AnimatedProperties::Find(target->gameObject());
            bool done = false;
            if (props) {
                if (track.property() == TrackProperty::Color)
                    done = props->SetColor(track.propertyName(), Color(v.x, v.y, v.z, v.w));
                else if (track.property() == TrackProperty::Vector)
                    done = props->SetVector(track.propertyName(), v.xyz());
                else
                    done = props->SetFloat(track.propertyName(), v.x);
            }
            if (!done)
                WarnOnce("Animator on " + name() + ": " + target->gameObject().name() + " has no animated property \"" +
                         track.propertyName() + "\"");
            break;
        }
        }
    }
}

// Sends the events passed between two clock times, leaving out the start unless includeStart is
// set, so that consecutive steps do not send one twice. Returns false when a handler destroyed the
// animator or changed its state, and the caller must then stop. A clock running backwards sends
// nothing.
bool Animator::FireEvents(float from, float to, bool includeStart) {
    if (!current_ || !current_->clip || current_->clip->events().empty() || to < from) return true;
    const AnimationClip& clip = *current_->clip;
    const float length = clip.length();
    Ref<Animator> self(this);
    const uint64_t serial = stateSerial_;

    auto fireRange = [&](float a, float b, bool withStart) {
        for (const AnimationEvent& e : clip.events()) {
            bool inside = withStart ? (e.time >= a && e.time <= b) : (e.time > a && e.time <= b);
            if (!inside) continue;
            if (gameObject().SendMessage(e.functionName, e.argument) == 0)
                WarnOnce("Animation event " + e.functionName + " of clip " + clip.name() + " has no receiver on " +
                         name());
            // The handler may have destroyed us or moved us to another state.
            if (!self || IsDestroyPending() || stateSerial_ != serial) return false;
        }
        return true;
    };

    if (!clip.loop() || length <= 0) {
        // A clip that has already run past its end has no events left to send.
        if (from > length) return true;
        return fireRange(from, std::min(to, length), includeStart);
    }
    float cycleFrom = std::floor(from / length);
    float cycleTo = std::floor(to / length);
    // Only the latest cycles are kept. With a 0.5 second clip and a step from 0 to 10.25, cycleTo
    // is 20 and cycleFrom becomes 12, so events before second 6 are skipped.
    if (cycleTo - cycleFrom > MaxLoopsPerStep) cycleFrom = cycleTo - MaxLoopsPerStep;
    for (float cycle = cycleFrom; cycle <= cycleTo; cycle += 1.0f) {
        float base = cycle * length;
        // Turns the step into clip time for this cycle. With a 2 second clip, going from 1.5 to
        // 2.5 gives 1.5 to 2 in cycle 0 and 0 to 0.5 in cycle 1.
        float a = std::max(from, base) - base;
        float b = std::min(to, base + length) - base;
        // A cycle that began during this step includes its own start, so an event at time 0 fires
        // on each new loop.
        bool withStart = includeStart || base > from;
        if (b < a) continue;
        if (!fireRange(a, b, withStart)) return false;
    }
    return true;
}

// All conditions must hold, and an empty list holds. A condition on an unknown parameter fails,
// which blocks the transition.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        const Parameter* p = FindParameter(c.parameter);
        if (!p) return false;
        switch (p->type) {
        case AnimatorParameterType::Trigger:
        case AnimatorParameterType::Bool:
            if (c.mode == ConditionMode::If && !p->b) return false;
            if (c.mode == ConditionMode::IfNot && p->b) return false;
            break;
        case AnimatorParameterType::Float:
            if (c.mode == ConditionMode::Greater && !(p->f > c.threshold)) return false;
            if (c.mode == ConditionMode::Less && !(p->f < c.threshold)) return false;
            break;
        case AnimatorParameterType::Int:
            if (c.mode == ConditionMode::Greater && !(float(p->i) > c.threshold)) return false;
            if (c.mode == ConditionMode::Less && !(float(p->i) < c.threshold)) return false;
            // The threshold is cut to a whole number for the equality tests, so 2.7 compares as 2.
            if (c.mode == ConditionMode::Equals && p->i != int(c.threshold)) return false;
            if (c.mode == ConditionMode::NotEqual && p->i == int(c.threshold)) return false;
            break;
        }
    }
    return true;
}

// Takes at most one transition per call, the first in the controller's order that qualifies.
bool Animator::TryTransitions() {
    if (!current_) return false;
    const AnimatorStateInfo info = InfoOf(*current_, time_);
    auto consider = [&](bool anyState) -> const AnimatorTransition* {
        for (const AnimatorTransition& t : controller_->transitions()) {
            // An empty from marks a transition that may leave any state; each pass looks at one
            // sort only.
            if (anyState != t.from.empty()) continue;
            if (!anyState && t.from != current_->name) continue;
            // Without this, an any-state transition whose condition stays true would restart its
            // own target on every step.
            if (anyState && t.to == current_->name && !t.canTransitionToSelf) continue;
            // A transition without conditions waits for its exit time, or for one full play of the
            // clip if it has none. Otherwise it would fire on the first step.
            bool needsExit = t.hasExitTime || t.conditions.empty();
            float exitAt = t.hasExitTime ? t.exitTime : 1.0f;
            if (needsExit && info.normalizedTime < exitAt) continue;
            if (!ConditionsHold(t)) continue;
            return &t;
        }
        return nullptr;
    };
    // Any-state transitions win over those of the current state, whatever their order in the list.
    const AnimatorTransition* chosen = consider(true);
    if (!chosen) chosen = consider(false);
    if (!chosen) return false;
    const AnimatorState* next = controller_->FindState(chosen->to);
    if (!next) {
        WarnOnce("Animator on " + name() + ": transition leads to a missing state \"" + chosen->to + "\"");
        return false;
    }
    // Uses up only the triggers named by the chosen transition, and only once its target is known
    // to exist. Other triggers stay set for later. This precedes EnterState, so a trigger set by a
    // listener there is not wiped.
    for (const AnimatorCondition& c : chosen->conditions)
        if (auto it = parameters_.find(c.parameter);
            it != parameters_.end() && it->second.type == AnimatorParameterType::Trigger)
            it->second.b = false;
    EnterState(next, 0.0f, current_, true);
    return true;
}

void Animator::EnterState(const AnimatorState* state, float time, const AnimatorState* leaving, bool notify) {
    AnimatorStateInfo left;
    // Must be read before time_ is overwritten, because listeners are told how far the old state
    // had got.
    if (leaving) left = InfoOf(*leaving, time_);
    current_ = state;
    time_ = time;
    freshState_ = true;
    endApplied_ = false;
    // The new serial tells code further up the call stack that its state was left. Here it shows
    // whether a listener has entered yet another state.
    const uint64_t serial = ++stateSerial_;
    // The first pose is applied before any listener runs, so listeners see the object as the new
    // state starts it.
    ApplyPose(time);
    Ref<Animator> self(this);
    if (leaving && notify) {
        stateExited.Raise(left);
        // Only destruction stops the exit notices. If a listener changes state, the remaining exit
        // listeners and behaviours still hear about this one.
        if (!self) return;
        AnyStateExited().Raise(*this, left);
        if (!self) return;
        for (const auto& b : leaving->behaviours) {
            b->OnStateExit(*this, left);
            if (!self) return;
        }
    }
    if (stateSerial_ != serial) return; // a listener already moved us on
    AnimatorStateInfo entered = InfoOf(*state, time);
    stateEntered.Raise(entered);
    // Once the state has changed again, the remaining enter notices would describe a state that is
    // no longer current.
    if (!self || stateSerial_ != serial) return;
    for (const auto& b : state->behaviours) {
        b->OnStateEnter(*this, entered);
        if (!self || stateSerial_ != serial) return;
    }
}

void Animator::Step(float deltaSeconds) {
    if (!controller_) return;
    Ref<Animator> self(this);
    if (!current_) {
        const AnimatorState* start = controller_->FindState(controller_->defaultState());
        if (!start) {
            WarnOnce("Animator on " + name() + ": the controller has no states");
            return;
        }
        // The first state is entered without an exit notice and goes on to play in this same step.
        EnterState(start, 0.0f, nullptr, false);
        if (!self) return;
    }
    // Read after EnterState, since an enter listener may already have moved to a different state.
    const AnimatorState* state = current_;
    const uint64_t serial = stateSerial_;
    const float length = state->clip ? state->clip->length() : 0.0f;
    const float from = time_;
    // The clock is never wrapped here, so loops can be counted and normalizedTime can pass 1. The
    // two speeds multiply: 2 and 0.5 give normal speed.
    time_ += deltaSeconds * speed_ * state->speed;
    // Set on entry and cleared by the first step, so an event exactly at the entry time fires
    // once.
    const bool includeStart = freshState_;
    freshState_ = false;

    // Events go out before the pose, so their handlers still see the object in the previous pose.
    if (!FireEvents(from, time_, includeStart)) return;
    if (!self || stateSerial_ != serial) return;

    if (state->clip) {
        if (state->clip->loop() && length > 0) {
            // Wraps the growing clock into the clip: 5 seconds in a 2 second loop shows the pose
            // at 1.
            ApplyPose(Mathf::Repeat(time_, length));
        } else if (time_ < length) {
            ApplyPose(time_);
        } else if (!endApplied_) {
            ApplyPose(length); // the exact last frame, then leave the object alone
            endApplied_ = true;
        }
    }
    const AnimatorStateInfo info = InfoOf(*state, time_);
    for (const auto& b : state->behaviours) {
        b->OnStateUpdate(*this, info);
        if (!self || stateSerial_ != serial) return;
    }
    // Transitions are tested last, so they see parameters changed by this step's events and
    // behaviours. The new state's clock starts moving in the next step.
    TryTransitions();
}

} // namespace portolan
