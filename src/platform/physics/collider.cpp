/*
 * Ties a collider's lifetime and settings to the physics scene: enabling registers it, disabling
 * or destroying it unregisters it. Setters store their value first, and those that report a change
 * do so only while node_ is set. World bounds are read back from Bullet through that same node.
 */
#include "platform/physics/collider.h"

#include "platform/physics/physics_internal.h"

namespace portolan {

Collider::~Collider() {
    // Destroyed without OnDisable (scene teardown, engine reset): still leave the physics scene.
    if (node_)
        if (PhysicsWorldImpl* world = PhysicsWorldImpl::Existing()) world->Unregister(this);
}

void Collider::OnEnable() {
    PhysicsWorldImpl::Get().Register(this);
}

void Collider::OnDisable() {
    if (PhysicsWorldImpl* world = PhysicsWorldImpl::Existing()) world->Unregister(this);
}

void Collider::SetIsTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    if (node_) PhysicsWorldImpl::Get().ColliderChanged(this, true);
}

// The pose check of the next step or query notices the new offset.
void Collider::SetCenter(const Vector3& center) {
    center_ = center;
}

void Collider::MarkShapeDirty() {
    if (node_) PhysicsWorldImpl::Get().ColliderChanged(this, false);
}

Rigidbody* Collider::attachedRigidbody() const {
    return PhysicsWorldImpl::FindOwnerBody(*this);
}

Bounds Collider::bounds() const {
    if (!node_ || !node_->shape) return {};
    btVector3 mn, mx;
    if (node_->object && node_->inWorld) {
        node_->object->getCollisionShape()->getAabb(node_->object->getWorldTransform(), mn, mx);
    } else if (node_->inCompound && node_->owner && node_->owner->inWorld && node_->childIndex >= 0) {
        const BodyNode& b = *node_->owner;
        // A part of a compound has no world transform of its own, so it is composed from the
        // body's and the child's: an unrotated body at x = 10 with a child at x = 2 puts the shape
        // at 12.
        btTransform world = b.body->getWorldTransform() * b.compound->getChildTransform(node_->childIndex);
        node_->shape->getAabb(world, mn, mx);
    } else {
        return {};
    }
    return {FromBt(mn), FromBt(mx)};
}

} // namespace portolan
