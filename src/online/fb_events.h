#pragma once
#include <string>

#include "platform/core/event.h"

namespace portolan {

/// Carries the social gateway's error messages to whoever listens.
class FbEvents {
public:
    static inline Event<const std::string&> onErrorMessage;
};

} // namespace portolan
