#pragma once
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace portolan::testing {

/// Every test starts with an empty engine and steps frames on a fake clock of 1/60 s.
inline constexpr float kFrame = 1.0f / 60.0f;

class SailingTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsoleEnabled(false);
        Engine::Reset();
    }
    void TearDown() override {
        Engine::Reset();
        Log::SetConsoleEnabled(true);
    }
    static void Frames(int count, float seconds = kFrame) {
        for (int i = 0; i < count; ++i)
            Engine::RunFrame(seconds);
    }
};

} // namespace portolan::testing
