#pragma once
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "support/headless_engine.h"

namespace portolan::testing {

/// A fresh engine per test, stepped at 60 frames a second.
using AnimTest = HeadlessEngineTest;

/// Records every call of the named methods it registers.
class CallRecorder : public Component {
public:
    struct Call {
        std::string method;
        std::any argument;
    };
    void Listen(const std::string& method) {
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
