/*
 * Registers a joint while it is enabled and reports a new connected body if node_ is set.
 */
#include "platform/physics/fixed_joint.h"

#include "platform/physics/physics_internal.h"
#include "platform/physics/rigidbody.h"

namespace portolan {

FixedJoint::~FixedJoint() {
    // A node still set means the joint is registered, so it must leave before its memory goes.
    if (node_)
        if (PhysicsWorldImpl* world = PhysicsWorldImpl::Existing()) world->Unregister(this);
}

void FixedJoint::SetConnectedBody(Rigidbody* body) {
    connectedBody_ = body;
    if (node_) PhysicsWorldImpl::Get().JointChanged(this);
}

void FixedJoint::OnEnable() {
    PhysicsWorldImpl::Get().Register(this);
}

void FixedJoint::OnDisable() {
    if (PhysicsWorldImpl* world = PhysicsWorldImpl::Existing()) world->Unregister(this);
}

} // namespace portolan
