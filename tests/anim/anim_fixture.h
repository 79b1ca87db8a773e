/*
 * Gives animation tests an engine they step by hand and a component that logs calls made to it by
 * name. The engine is reset both before and after a test, so no test starts from another's
 * objects.
 */
#pragma once
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace portolan::testing {

/// A fresh engine per test, stepped at 60 frames a second.
class AnimTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsoleEnabled(false);
        Engine::Reset();
    }
    void TearDown() override {
        // A test may leave time slowed or stopped; the next one needs normal speed.
        Time::SetTimeScale(1.0f);
        Engine::Reset();
        Log::SetConsoleEnabled(true);
    }
    static void Frames(int count, float seconds = 1.0f / 60.0f) {
        for (int i = 0; i < count; ++i)
            Engine::RunFrame(seconds);
    }
};

/// Records every call of the named methods it registers.
class CallRecorder : public Component {
public:
    struct Call {
        std::string method;
        std::any argument;
    };
    void Listen(const std::string& method) {
        // `method` is captured by copy because the caller's string may be gone when the call
        // comes.
        RegisterMethod(method, [this, method](const std::any& a) { calls.push_back({method, a}); });
    }
    int Count(const std::string& method) const {
        int n = 0;
        for (const auto& c : calls)
            n += c.method == method;
        return n;
    }
    std::vector<Call> calls;
};

} // namespace portolan::testing
