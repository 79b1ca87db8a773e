#pragma once
#include "common/state_enums.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"

namespace portolan {

/// One named point of the running scene: a port's root or one of its spots.
struct ReferencePoint {
    Ref<Transform> transform;
    AllPorts name = AllPorts::Alexandria;
    /// The port's buildings are loaded (kept on the port roots only).
    bool isActive = false;
    bool isOilRig = false;
};

} // namespace portolan
