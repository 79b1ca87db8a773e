#pragma once
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace portolan {

class Collider;

/// A trigger volume that remembers what lies inside it, in order of entry.
class ColliderHit : public Component {
public:
    std::vector<Ref<Collider>> allColliders;

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    /// Forgets colliders destroyed while inside (a ship swapped in the berth never leaves).
    void DropDead();
    bool Empty() {
        DropDead();
        return allColliders.empty();
    }
    /// -1 when nothing is inside; otherwise the world yaw (0 <= yaw < 360) of the first collider.
    float CheckCollisionStatus();
};

} // namespace portolan
