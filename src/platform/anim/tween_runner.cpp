/*
 * Changes an object's position, scale, rotation or alpha, or a reported value, over time. The
 * public calls read a TweenArgs into a Tween and hand it to Add, which puts it in the list of one
 * shared runner. AfterUpdate walks that list and lets Advance run down the delay, settle the start
 * values, ease, write the result and send the messages. Stopping or replacing a tween only marks
 * it dead; the sweep at the end of AfterUpdate frees it, so callbacks may start and stop tweens in
 * the middle of a pass.
 */
#include "platform/anim/tween_runner.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/animated_properties.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace portolan {

// One tween with its settings and progress. `kind` selects which of the fields further down apply:
// spatial kinds use `request` and `axes`, fades use `fades` and `fadeAlpha`, and value tweens use
// `valueKind`.
struct TweenRunner::Tween {
    enum class Kind { Value, Move, Scale, Rotate, Fade };
    enum class Mode { To, From, By };
    enum class ValueKind { Float, Vector, Colour };
    // Each faded component has its own ends, because the objects under one target may start at
    // different alphas.
    struct FadePart {
        Ref<AnimatedProperties> props;
        bool isColor = false;
        float from = 0;
        float to = 0;
    };

    Kind kind = Kind::Value;
    Mode mode = Mode::To;
    std::string method;
    std::string name;
    Ref<GameObject> target;
    Ref<GameObject> updateTarget;
    Ref<GameObject> completeTarget;
    bool completeTargetGiven = false;
    std::string onUpdate;
    std::string onComplete;
    std::any completeParams;
    float time = 1.0f;
    // -1 means none was given; ReadCommon stores only values above 0.
    float speed = -1.0f;
    float delay = 0.0f;
    float elapsed = 0.0f;
    EaseType ease = EaseType::easeOutExpo;
    LoopType loop = LoopType::none;
    bool ignoreTimeScale = false;
    bool isLocal = false;
    uint64_t createdFrame = 0;
    // Set once the delay has run out and ResolveStart has been called, so the start values are
    // settled only once.
    bool started = false;
    // Marks the tween for the sweep in AfterUpdate. Every loop over the list must skip or tolerate
    // dead entries until then.
    bool dead = false;
    // True while a ping-pong tween is on its way back from `to` to `from`.
    bool reversed = false;
    // These two limit a missing method to one warning per tween instead of one per frame or cycle.
    bool warnedUpdate = false;
    bool warnedComplete = false;

    ValueKind valueKind = ValueKind::Vector;
    // Four floats hold every value type: a float sits in x, a vector in x, y and z, a colour in
    // all four as r, g, b, a.
    Vector4 from, to;
    // Move, scale and rotate: the requested axes and values (an amount for By).
    Vector3 request;
    bool axes[3] = {false, false, false};
    std::vector<FadePart> fades;
    // The end value for FadeTo, the start value for FadeFrom.
    float fadeAlpha = 0;
};

namespace {

using Tween = TweenRunner::Tween;

// t is not clamped, so curves that leave 0 to 1 carry the value past its ends.
Vector4 Lerp4(const Vector4& a, const Vector4& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
}

// For a float only x differs, so this is the plain absolute difference.
float Distance4(const Vector4& a, const Vector4& b) {
    float dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z, dw = b.w - a.w;
    return std::sqrt(dx * dx + dy * dy + dz * dz + dw * dw);
}

// The target must be alive, as it is used without a check. Scale is read as local whatever
// `isLocal` says; WriteSpatial chooses the space in the same way, so a value read here can be
// written back unchanged.
Vector3 ReadSpatial(const Tween& t) {
    const Transform& tr = t.target->transform();
    switch (t.kind) {
    case Tween::Kind::Move:
        return t.isLocal ? tr.localPosition() : tr.position();
    case Tween::Kind::Scale:
        return tr.localScale();
    case Tween::Kind::Rotate:
        return t.isLocal ? tr.localEulerAngles() : tr.eulerAngles();
    default:
        return {};
    }
}

void WriteSpatial(const Tween& t, const Vector3& v) {
    Transform& tr = t.target->transform();
    switch (t.kind) {
    case Tween::Kind::Move:
        if (t.isLocal)
            tr.SetLocalPosition(v);
        else
            tr.SetPosition(v);
        break;
    case Tween::Kind::Scale:
        tr.SetLocalScale(v);
        break;
    case Tween::Kind::Rotate:
        if (t.isLocal)
            tr.SetLocalEulerAngles(v);
        else
            tr.SetEulerAngles(v);
        break;
    default:
        break;
    }
}

/// `current` with the requested axes replaced; rotations take the short way round.
Vector3 Replace(const Tween& t, const Vector3& current) {
    Vector3 out = current;
    for (int i = 0; i < 3; ++i) {
        if (!t.axes[i]) continue;
        // A turn from 350 to 10 degrees ends at 370, so the interpolation goes 20 degrees forward
        // instead of 340 back.
        out[i] =
            t.kind == Tween::Kind::Rotate ? current[i] + Mathf::DeltaAngle(current[i], t.request[i]) : t.request[i];
    }
    return out;
}

// Gives 0 when the component is gone, and full opacity when the component lives but the property
// is not set.
float ReadAlpha(const Tween::FadePart& part) {
    AnimatedProperties* p = part.props.Get();
    if (!p) return 0;
    if (part.isColor) return p->GetColor(AnimatedProperties::ColorProperty).value_or(Color::White()).a;
    return p->GetFloat(AnimatedProperties::Alpha).value_or(1.0f);
}

void WriteAlpha(const Tween::FadePart& part, float alpha) {
    AnimatedProperties* p = part.props.Get();
    if (!p) return;
    if (part.isColor) {
        // The colour is read again on each write, so changes made elsewhere to red, green and blue
        // survive the fade.
        Color c = p->GetColor(AnimatedProperties::ColorProperty).value_or(Color::White());
        c.a = alpha;
        p->SetColor(AnimatedProperties::ColorProperty, c);
    } else {
        p->SetFloat(AnimatedProperties::Alpha, alpha);
    }
}

void CollectFadeParts(GameObject& object, bool includeChildren, std::vector<Tween::FadePart>& out) {
    if (AnimatedProperties* p = AnimatedProperties::Find(object)) {
        // An object with both properties is faded through its alpha float only.
        if (p->HasFloat(AnimatedProperties::Alpha))
            out.push_back({Ref<AnimatedProperties>(p), false, 0, 0});
        else if (p->HasColor(AnimatedProperties::ColorProperty))
            out.push_back({Ref<AnimatedProperties>(p), true, 0, 0});
    }
    // An object without animated properties does not end the search: its children are still
    // visited.
    if (!includeChildren) return;
    for (Transform* child : object.transform().children())
        CollectFadeParts(child->gameObject(), true, out);
}

std::string Describe(const Tween& t) {
    GameObject* go = t.target.Get();
    return t.method + " on " + (go ? go->name() : std::string("a destroyed object"));
}

/// Reads the arguments every kind shares. False when they are unusable.
bool ReadCommon(Tween& t, GameObject* target, const TweenArgs& args) {
    // `method` must already be set, since the messages here and in Describe use it.
    if (!target) {
        Log::Error("Tween " + t.method + " called without a target object");
        return false;
    }
    t.target = target;
    t.name = args.GetString("name").value_or("");
    // A negative time counts as 0, which makes the tween finish on its first step.
    if (auto v = args.GetFloat("time")) t.time = std::max(0.0f, *v);
    if (auto v = args.GetFloat("speed")) {
        if (*v > 0)
            t.speed = *v;
        else
            Log::Warning(Describe(t) + ": \"speed\" must be above 0; using the time");
    }
    if (auto v = args.GetFloat("delay")) t.delay = std::max(0.0f, *v);
    t.ignoreTimeScale = args.GetBool("ignoretimescale").value_or(false);
    t.isLocal = args.GetBool("islocal").value_or(false);

    // Accepts the enum, a number or a name: EaseType::linear, 21 and "Linear" all choose the same
    // curve. A number out of range falls through to the warning.
    if (const std::any* e = args.Find("easetype")) {
        std::optional<EaseType> ease;
        if (auto* et = std::any_cast<EaseType>(e))
            ease = *et;
        else if (auto f = args.GetFloat("easetype"); f && *f >= 0 && *f < EaseTypeCount)
            ease = EaseType(int(*f));
        else if (auto s = args.GetString("easetype"))
            ease = ParseEaseType(*s);
        if (ease)
            t.ease = *ease;
        else
            Log::Warning(Describe(t) + ": unknown \"easetype\"; using easeOutExpo");
    }
    if (const std::any* l = args.Find("looptype")) {
        if (auto* lt = std::any_cast<LoopType>(l))
            t.loop = *lt;
        else if (auto s = args.GetString("looptype")) {
            std::string v = *s;
            std::transform(v.begin(), v.end(), v.begin(), [](unsigned char c) { return char(std::tolower(c)); });
            if (v == "none")
                t.loop = LoopType::none;
            else if (v == "loop")
                t.loop = LoopType::loop;
            else if (v == "pingpong")
                t.loop = LoopType::pingPong;
            else
                Log::Warning(Describe(t) + ": unknown \"looptype\" " + *s + "; playing once");
        }
    }

    // A missing key falls back to the tween's own target. A key whose object has died keeps an
    // empty reference, so the message goes nowhere rather than to the wrong object.
    bool present = false;
    GameObject* updateTarget = args.GetObject("onupdatetarget", &present);
    t.updateTarget = present ? Ref<GameObject>(updateTarget) : t.target;
    GameObject* completeTarget = args.GetObject("oncompletetarget", &present);
    t.completeTargetGiven = present;
    t.completeTarget = present ? Ref<GameObject>(completeTarget) : t.target;
    t.onUpdate = args.GetString("onupdate").value_or("");
    t.onComplete = args.GetString("oncomplete").value_or("");
    if (const std::any* p = args.Find("oncompleteparams")) t.completeParams = *p;
    // AfterUpdate compares this with the current frame, so a new tween does not advance in the
    // frame that made it.
    t.createdFrame = Time::FrameCount();
    return true;
}

// A whole vector sets all three axes and wins over single "x", "y" and "z" values. With neither,
// the tween is refused.
bool ReadSpatialRequest(Tween& t, const TweenArgs& args, const char* vectorKey) {
    if (auto v = args.GetVector3(vectorKey)) {
        t.request = *v;
        t.axes[0] = t.axes[1] = t.axes[2] = true;
        return true;
    }
    if (t.mode == Tween::Mode::By)
        if (auto v = args.GetVector3("amount")) {
            t.request = *v;
            t.axes[0] = t.axes[1] = t.axes[2] = true;
            return true;
        }
    const char* names[3] = {"x", "y", "z"};
    bool any = false;
    for (int i = 0; i < 3; ++i)
        if (auto f = args.GetFloat(names[i])) {
            t.request[i] = *f;
            t.axes[i] = true;
            any = true;
        }
    if (!any) {
        Log::Error(Describe(t) + " needs \"" + vectorKey + "\" or \"x\", \"y\", \"z\"");
        return false;
    }
    // Filling the gaps lets ResolveStart apply all three components without looking at `axes`:
    // ScaleBy with only y = 2 becomes (1, 2, 1).
    if (t.mode == Tween::Mode::By) {
        // Axes not given stay as they are: add 0, or multiply by 1.
        float neutral = t.kind == Tween::Kind::Scale ? 1.0f : 0.0f;
        for (int i = 0; i < 3; ++i)
            if (!t.axes[i]) t.request[i] = neutral;
    }
    return true;
}

/// Start values that depend on where the object is when the tween begins.
void ResolveStart(Tween& t) {
    // Advance calls this when the delay has run out, so a delayed tween starts from where the
    // object is by then, not from where it was at the call.
    if (t.kind == Tween::Kind::Move || t.kind == Tween::Kind::Scale || t.kind == Tween::Kind::Rotate) {
        if (t.mode == Tween::Mode::From) return; // fixed when the tween was made
        Vector3 current = ReadSpatial(t);
        Vector3 end;
        // By multiplies for scale and adds for the rest: a scale of (2, 2, 2) by (1, 2, 1) ends at
        // (2, 4, 2). RotateBy is not shortened, so an amount of 720 makes two full turns.
        if (t.mode == Tween::Mode::To)
            end = Replace(t, current);
        else if (t.kind == Tween::Kind::Scale)
            end = Vector3::Scale(current, t.request);
        else
            end = current + t.request;
        t.from = Vector4(current, 0);
        t.to = Vector4(end, 0);
    } else if (t.kind == Tween::Kind::Fade && t.mode == Tween::Mode::To) {
        for (auto& part : t.fades) {
            part.from = ReadAlpha(part);
            part.to = t.fadeAlpha;
        }
    }
    if (t.speed > 0) {
        float distance = 0;
        // The part with the largest change sets the time, and all parts finish together: 1 to 0
        // and 0.5 to 0 at speed 0.5 both take 2 seconds.
        if (t.kind == Tween::Kind::Fade) {
            for (const auto& part : t.fades)
                distance = std::max(distance, std::fabs(part.to - part.from));
        } else {
            distance = Distance4(t.from, t.to);
        }
        // Speed is in units per second, so 10 units at speed 5 take 2 seconds. No distance gives a
        // time of 0, which ends the tween on its first step.
        t.time = distance / t.speed;
    }
}

} // namespace

// Defined here because destroying the list of unique_ptrs needs the complete Tween type.
TweenRunner::TweenRunner() = default;
TweenRunner::~TweenRunner() = default;

// The first call creates the runner and registers it with the engine; the flag keeps later calls
// from registering it again.
TweenRunner& TweenRunner::Get() {
    static TweenRunner runner;
    static bool registered = false;
    if (!registered) {
        Engine::AddSystem(&runner);
        registered = true;
    }
    return runner;
}

bool TweenRunner::Add(std::unique_ptr<Tween> tween) {
    // Value tweens may run side by side on one object. For the other kinds the older tween stops
    // at once, even if the new one still has a delay, and sends no completion message. Only the
    // same target counts: a fade on a parent does not stop one started on its child.
    if (tween->kind != Tween::Kind::Value) {
        // The newest move (scale, rotation, fade) of an object takes over from the older one.
        for (auto& other : tweens_)
            if (!other->dead && other->kind == tween->kind && other->target == tween->target) other->dead = true;
    }
    // This may move the list's storage in the middle of a pass, but the Tween objects stay where
    // they are, so the reference AfterUpdate holds remains valid.
    tweens_.push_back(std::move(tween));
    return true;
}

bool TweenRunner::ValueTo(GameObject* target, const TweenArgs& args) {
    auto t = std::make_unique<Tween>();
    t->kind = Tween::Kind::Value;
    t->method = "ValueTo";
    if (!ReadCommon(*t, target, args)) return false;
    // The update message is the only output of a value tween, so the method name is required.
    if (t->onUpdate.empty()) {
        Log::Error(Describe(*t) + " needs an \"onupdate\" method name");
        return false;
    }
    // Both ends must read as the same type, tried as float, then vector, then colour. An int and a
    // float may be mixed, because GetFloat converts both.
    if (auto f = args.GetFloat("from"), g = args.GetFloat("to"); f && g) {
        t->valueKind = Tween::ValueKind::Float;
        t->from = Vector4(*f, 0, 0, 0);
        t->to = Vector4(*g, 0, 0, 0);
    } else if (auto a = args.GetVector3("from"), b = args.GetVector3("to"); a && b) {
        t->valueKind = Tween::ValueKind::Vector;
        t->from = Vector4(*a, 0);
        t->to = Vector4(*b, 0);
    } else if (auto c = args.GetColor("from"), d = args.GetColor("to"); c && d) {
        t->valueKind = Tween::ValueKind::Colour;
        t->from = Vector4(c->r, c->g, c->b, c->a);
        t->to = Vector4(d->r, d->g, d->b, d->a);
    } else {
        Log::Error(Describe(*t) + " needs \"from\" and \"to\" of one type: float, Vector3 or Color");
        return false;
    }
    return Get().Add(std::move(t));
}

namespace {

// Returns null after logging when the arguments are unusable. To and By only record the request;
// From also moves the object right away.
std::unique_ptr<Tween> MakeSpatial(Tween::Kind kind, Tween::Mode mode, const char* method, const char* vectorKey,
                                   GameObject* target, const TweenArgs& args) {
    auto t = std::make_unique<Tween>();
    t->kind = kind;
    t->mode = mode;
    t->method = method;
    if (!ReadCommon(*t, target, args) || !ReadSpatialRequest(*t, args, vectorKey)) return nullptr;
    if (mode == Tween::Mode::From) {
        // Jump to the given placement now and come back to where the object was.
        Vector3 home = ReadSpatial(*t);
        // The jump happens during the call even with a delay, so the object waits at the start
        // placement. For an object at (1, 2, 0), MoveFrom with x = 5 runs from (5, 2, 0) to (1, 2,
        // 0).
        Vector3 start = t->request;
        for (int i = 0; i < 3; ++i)
            if (!t->axes[i]) start[i] = home[i];
        Vector3 end = home;
        // Shifts the end by whole turns so that the way home is the short one: from 350 back to 10
        // degrees ends at 370.
        if (kind == Tween::Kind::Rotate)
            for (int i = 0; i < 3; ++i)
                end[i] = start[i] + Mathf::DeltaAngle(start[i], home[i]);
        WriteSpatial(*t, start);
        t->from = Vector4(start, 0);
        t->to = Vector4(end, 0);
    }
    return t;
}

std::unique_ptr<Tween> MakeFade(Tween::Mode mode, const char* method, GameObject* target, const TweenArgs& args) {
    auto t = std::make_unique<Tween>();
    t->kind = Tween::Kind::Fade;
    t->mode = mode;
    t->method = method;
    if (!ReadCommon(*t, target, args)) return nullptr;
    t->fadeAlpha = args.GetFloat("alpha").value_or(0.0f);
    // The parts are gathered once, at the call, so children added later do not join the fade.
    CollectFadeParts(*target, args.GetBool("includechildren").value_or(true), t->fades);
    if (t->fades.empty()) {
        Log::Warning(Describe(*t) + ": nothing to fade (no \"alpha\" or \"color\" animated property)");
        return nullptr;
    }
    // Each part returns to its own alpha: parts at 1 and 0.5 both jump to the given alpha now and
    // fade back to 1 and 0.5.
    if (mode == Tween::Mode::From)
        for (auto& part : t->fades) {
            part.to = ReadAlpha(part);
            part.from = t->fadeAlpha;
            WriteAlpha(part, part.from);
        }
    return t;
}

} // namespace

// The calls from here to FadeFrom differ only in kind, mode, the name used in messages and the key
// of the whole vector. A null tween skips Add, so false means that nothing was started.
bool TweenRunner::MoveTo(GameObject* target, const TweenArgs& args) {
    auto t = MakeSpatial(Tween::Kind::Move, Tween::Mode::To, "MoveTo", "position", target, args);
    return t && Get().Add(std::move(t));
}
bool TweenRunner::MoveFrom(GameObject* target, const TweenArgs& args) {
    auto t = MakeSpatial(Tween::Kind::Move, Tween::Mode::From, "MoveFrom", "position", target, args);
    return t && Get().Add(std::move(t));
}
bool TweenRunner::MoveBy(GameObject* target, const TweenArgs& args) {
    auto t = MakeSpatial(Tween::Kind::Move, Tween::Mode::By, "MoveBy", "amount", target, args);
    return t && Get().Add(std::move(t));
}
bool TweenRunner::ScaleTo(GameObject* target, const TweenArgs& args) {
    auto t = MakeSpatial(Tween::Kind::Scale, Tween::Mode::To, "ScaleTo", "scale", target, args);
    return t && Get().Add(std::move(t));
}
bool TweenRunner::ScaleFrom(GameObject* target, const TweenArgs& args) {
    auto t = MakeSpatial(Tween::Kind::Scale, Tween::Mode::From, "ScaleFrom", "scale", target, args);
    return t && Get().Add(std::move(t));
}
bool TweenRunner::ScaleBy(GameObject* target, const TweenArgs& args) {
    auto t = MakeSpatial(Tween::Kind::Scale, Tween::Mode::By, "ScaleBy", "amount", target, args);
    return t && Get().Add(std::move(t));
}
bool TweenRunner::RotateTo(GameObject* target, const TweenArgs& args) {
    auto t = MakeSpatial(Tween::Kind::Rotate, Tween::Mode::To, "RotateTo", "rotation", target, args);
    return t && Get().Add(std::move(t));
}
bool TweenRunner::RotateFrom(GameObject* target, const TweenArgs& args) {
    auto t = MakeSpatial(Tween::Kind::Rotate, Tween::Mode::From, "RotateFrom", "rotation", target, args);
    return t && Get().Add(std::move(t));
}
bool TweenRunner::RotateBy(GameObject* target, const TweenArgs& args) {
    auto t = MakeSpatial(Tween::Kind::Rotate, Tween::Mode::By, "RotateBy", "amount", target, args);
    return t && Get().Add(std::move(t));
}
bool TweenRunner::FadeTo(GameObject* target, const TweenArgs& args) {
    auto t = MakeFade(Tween::Mode::To, "FadeTo", target, args);
    return t && Get().Add(std::move(t));
}
bool TweenRunner::FadeFrom(GameObject* target, const TweenArgs& args) {
    auto t = MakeFade(Tween::Mode::From, "FadeFrom", target, args);
    return t && Get().Add(std::move(t));
}

// Stopped tweens leave the object as it is at that moment and send no completion message. The same
// holds for the Stop overloads and StopByName.
void TweenRunner::StopAll() {
    for (auto& t : Get().tweens_)
        t->dead = true;
}

void TweenRunner::Stop(GameObject* target) {
    Ref<GameObject> ref(target);
    for (auto& t : Get().tweens_)
        if (t->target == ref) t->dead = true;
}

void TweenRunner::Stop(GameObject* target, const std::string& name) {
    Ref<GameObject> ref(target);
    // Tween names are compared exactly, unlike argument keys, which ignore case.
    for (auto& t : Get().tweens_)
        if (t->target == ref && t->name == name) t->dead = true;
}

void TweenRunner::StopByName(const std::string& name) {
    for (auto& t : Get().tweens_)
        if (t->name == name) t->dead = true;
}

// Dead tweens and those whose object is gone may still be in the list until the next sweep, so
// they are left out. Tweens waiting for their delay do count.
int TweenRunner::Count() {
    int n = 0;
    for (auto& t : Get().tweens_)
        if (!t->dead && t->target) ++n;
    return n;
}

int TweenRunner::Count(GameObject* target) {
    Ref<GameObject> ref(target);
    int n = 0;
    for (auto& t : Get().tweens_)
        if (!t->dead && t->target && t->target == ref) ++n;
    return n;
}

void TweenRunner::OnReset() {
    // Frees the tweens at once instead of marking them, so it must not be called from a tween's
    // callback, where AfterUpdate and Advance are still using them.
    tweens_.clear();
}

void TweenRunner::AfterUpdate() {
    const size_t count = tweens_.size(); // tweens made during this pass start next frame
    // Goes by index because a callback may add tweens and move the list's storage, which would
    // invalidate iterators.
    for (size_t i = 0; i < count; ++i) {
        Tween& t = *tweens_[i];
        if (t.dead) continue;
        GameObject* go = t.target.Get();
        if (!go || go->IsDestroyPending()) {
            t.dead = true; // its object is gone: end without a word
            continue;
        }
        // An inactive object pauses its tweens: neither delay nor elapsed time moves until it is
        // active again.
        if (t.createdFrame == Time::FrameCount() || !go->activeInHierarchy()) continue;
        Advance(t);
    }
    // Erasing waits until the loop is over, so indices and references stay valid during the pass.
    std::erase_if(tweens_, [](const std::unique_ptr<Tween>& t) { return t->dead; });
}

void TweenRunner::Advance(Tween& t) {
    float dt = t.ignoreTimeScale ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    if (!t.started) {
        t.delay -= dt;
        if (t.delay > 0) return;
        // With 0.05 s of delay left and a frame of 0.08 s, the delay becomes -0.03 and the tween
        // starts 0.03 s in. Without a delay this gives back the full frame time.
        dt = -t.delay; // the part of the frame after the delay ran out
        t.delay = 0;
        t.started = true;
        ResolveStart(t);
    }
    t.elapsed += dt;
    const bool finished = t.elapsed >= t.time;
    // The test on the time avoids dividing by 0; a tween of no length is at its end at once.
    const float progress = finished || t.time <= 0 ? 1.0f : t.elapsed / t.time;
    // On the way back the same curve is run backwards: a quarter into the return, it is read at
    // 0.75.
    const float eased = Ease(t.ease, t.reversed ? 1.0f - progress : progress);

    // Values at this step; the last step of a cycle lands exactly on its end value.
    Vector4 value = finished ? (t.reversed ? t.from : t.to) : Lerp4(t.from, t.to, eased);
    switch (t.kind) {
    case Tween::Kind::Move:
    case Tween::Kind::Scale:
    case Tween::Kind::Rotate:
        // All three components are written on each step, so axes that were not requested are held
        // at their starting value against other writers.
        WriteSpatial(t, value.xyz());
        break;
    case Tween::Kind::Fade:
        // Fades do not use `value`; each part moves between its own ends with the shared eased
        // progress.
        for (const auto& part : t.fades) {
            float a = finished ? (t.reversed ? part.from : part.to) : part.from + (part.to - part.from) * eased;
            WriteAlpha(part, a);
        }
        break;
    case Tween::Kind::Value: {
        std::any current;
        switch (t.valueKind) {
        case Tween::ValueKind::Float:
            current = value.x;
            break;
        case Tween::ValueKind::Vector:
            current = value.xyz();
            break;
        case Tween::ValueKind::Colour:
            current = Color(value.x, value.y, value.z, value.w);
            break;
        }
        // If the receiver has died, the value is not sent, but the tween runs on and can still
        // complete.
        if (GameObject* receiver = t.updateTarget.Get()) {
            if (receiver->SendMessage(t.onUpdate, current) == 0 && !t.warnedUpdate) {
                t.warnedUpdate = true;
                Log::Warning(Describe(t) + ": no component of " + receiver->name() + " has the method " + t.onUpdate);
            }
        }
        break;
    }
    }
    // The update message may have stopped this very tween, in which case it must neither loop nor
    // report completion.
    if (t.dead || !finished) return;

    // Marked dead before the completion message, so a callback that asks Count no longer sees this
    // tween.
    if (t.loop == LoopType::none)
        t.dead = true;
    else {
        // Time beyond the end of the cycle is not carried over. The ends are not worked out again
        // either, so a looping MoveBy repeats the same stretch instead of moving further each
        // time.
        t.elapsed = 0;
        if (t.loop == LoopType::pingPong) t.reversed = !t.reversed;
    }
    // A looping tween gets here at the end of each cycle, so it sends the message every time
    // round.
    if (t.onComplete.empty()) return;
    GameObject* receiver = t.completeTarget.Get();
    if (!receiver) return; // a named receiver that died: nothing to tell
    if (receiver->SendMessage(t.onComplete, t.completeParams) == 0 && !t.warnedComplete) {
        t.warnedComplete = true;
        Log::Warning(Describe(t) + ": no component of " + receiver->name() + " has the method " + t.onComplete);
    }
}

} // namespace portolan
