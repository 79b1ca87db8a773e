#pragma once
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace portolan::testing {

/// Starts every test with an empty engine and steps frames on a fake clock.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsoleEnabled(false);
        Engine::Reset();
    }
    void TearDown() override {
        Engine::Reset();
        Log::SetConsoleEnabled(true);
    }
    static void Frames(int count, float seconds = 1.0f / 60.0f) {
        for (int i = 0; i < count; ++i)
            Engine::RunFrame(seconds);
    }
};

} // namespace portolan::testing
