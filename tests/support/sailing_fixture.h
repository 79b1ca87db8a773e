#pragma once
#include "platform/core/game_object.h"
#include "support/headless_engine.h"
#include "support/texts_class_state.h"

namespace portolan::testing {

/// Every test starts with an empty engine and steps frames on a fake clock of 1/60 s.
using SailingTest = HeadlessEngineTest;

} // namespace portolan::testing
