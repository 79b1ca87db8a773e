#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/input/input.h"

namespace portolan::testing {

/// One frame of the fake clock the tests step.
inline constexpr float kFrame = 1.0f / 60.0f;

/// Class-wide state that outlives a test (statics, hooks, registries) and how to put it back.
/// Every HeadlessEngineTest resets all of it before and after each test, the engine first, so a
/// test cannot see what an earlier one left behind. A module's test support registers its own:
///
///   inline const bool kScreensReset = ClassState::Register("screens", [] { Screens::ResetClassState(); });
class ClassState {
public:
    /// Returns true so that a header can register from an inline variable; a name registers once.
    static bool Register(std::string name, std::function<void()> reset) {
        for (const Entry& e : Entries())
            if (e.name == name) return true;
        Entries().push_back({std::move(name), std::move(reset)});
        return true;
    }
    static void ResetAll() {
        Engine::Reset();
        for (const Entry& e : Entries())
            e.reset();
    }

private:
    struct Entry {
        std::string name;
        std::function<void()> reset;
    };
    static std::vector<Entry>& Entries() {
        static std::vector<Entry> entries;
        return entries;
    }
};

// The engine layer's own class-wide state beyond the scenes Engine::Reset clears.
inline const bool kEngineClassState = ClassState::Register("engine", [] {
    Random::InitState(Random::kDefaultSeed);
    Input::SetBackend(nullptr);
});

/// A headless engine per test: quiet logs, every class-wide state reset, frames stepped on a fake
/// clock, and engine systems added with Use removed again at the end.
class HeadlessEngineTest : public ::testing::Test {
public:
    void SetUp() override {
        Log::SetConsoleEnabled(false);
        ClassState::ResetAll();
    }
    void TearDown() override {
        ClassState::ResetAll();
        for (auto it = systems_.rbegin(); it != systems_.rend(); ++it)
            Engine::RemoveSystem(*it);
        systems_.clear();
        Log::SetConsoleEnabled(true);
    }

    static void Frames(int count, float seconds = kFrame) {
        for (int i = 0; i < count; ++i)
            Engine::RunFrame(seconds);
    }
    /// Steps frames until `done` holds; false after `seconds` of frames without it.
    static bool RunUntil(const std::function<bool()>& done, float seconds = 5.0f, float step = kFrame) {
        for (int i = 0; i < int(seconds / step + 0.5f); ++i) {
            if (done()) return true;
            Engine::RunFrame(step);
        }
        return done();
    }

protected:
    /// Adds an engine system for this test only.
    void Use(EngineSystem& system) {
        Engine::AddSystem(&system);
        systems_.push_back(&system);
    }

private:
    std::vector<EngineSystem*> systems_;
};

} // namespace portolan::testing
