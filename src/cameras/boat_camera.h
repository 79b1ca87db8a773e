#pragma once
#include <string>

#include "platform/core/object.h"

namespace portolan {

class Transform;

/// One camera rig of a ship: the rig template and the ship part it hangs on. An empty parent puts
/// the rig at the scene root (rigs that move on their own, like the orbit and the drop camera).
struct BoatCamera {
    Ref<Transform> parentObject;
    /// Template path of the rig.
    std::string camera;
};

} // namespace portolan
