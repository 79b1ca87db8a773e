#pragma once
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace portolan {

class Rigidbody;
struct JointNode;
struct PhysicsWorldImpl;

/// Holds its object's Rigidbody at a fixed placement relative to `connectedBody` (or to the world
/// when there is none), as they stood when the joint first took effect. Jointed bodies do not collide
/// with each other.
class FixedJoint final : public Component {
public:
    ~FixedJoint() override;

    Rigidbody* connectedBody() const { return connectedBody_.Get(); }
    void SetConnectedBody(Rigidbody* body);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct PhysicsWorldImpl;
    Ref<Rigidbody> connectedBody_;
    JointNode* node_ = nullptr;
};

} // namespace portolan
