#pragma once
#include "support/headless_engine.h"

namespace portolan::testing {

/// Starts every test with an empty engine and steps frames on a fake clock.
using EngineTest = HeadlessEngineTest;

} // namespace portolan::testing
