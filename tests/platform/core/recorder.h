/*
 * Gives the lifecycle tests components whose hooks leave a trace: a Recorder appends its tag and
 * the hook name to one journal shared by all recorders, and CountOf counts exact matches in it.
 * The journal isn't cleared here, so the fixtures must do that before each test.
 */
#pragma once
#include <string>
#include <vector>

#include "platform/core/game_object.h"

namespace portolan::testing {

/// Appends "<tag>.<Hook>" to a shared journal for every lifecycle hook it receives.
inline std::vector<std::string>& Journal() {
    // Built on first use and, as a local of an inline function, shared by every source file in the
    // program.
    static std::vector<std::string> journal;
    return journal;
}

class Recorder : public Component {
public:
    explicit Recorder(std::string tag = "r") : tag_(std::move(tag)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        Note("Update");
        // Called after the entry is written, so the journal shows the Update even if the callback
        // destroys or creates objects. An empty callback is skipped.
        if (onUpdate) onUpdate(*this);
    }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    std::function<void(Recorder&)> onUpdate;

private:
    void Note(const char* hook) { Journal().push_back(tag_ + "." + hook); }
    std::string tag_;
};

/// A component that overrides no per-frame hook.
class Passive : public Component {};

inline int CountOf(const std::string& entry) {
    int n = 0;
    for (auto& e : Journal())
        if (e == entry) ++n;
    return n;
}

} // namespace portolan::testing
