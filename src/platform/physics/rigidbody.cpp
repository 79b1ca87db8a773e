/*
 * Holds a body's settings and gathers the pushes that the physics world consumes at its next step.
 * Enabling registers the body with the world and disabling unregisters it. Setters that change
 * mass properties, kinematic state or constraints store the value and then report the change
 * through MarkDirty, while drag and velocities are only stored. Bad input is logged and dropped,
 * leaving the previous state in place.
 */
#include "platform/physics/rigidbody.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/physics_internal.h"

namespace portolan {

// A body without a node skips the world altogether. Existing() can yield null, so its result is
// tested before use.
Rigidbody::~Rigidbody() {
    if (node_)
        if (PhysicsWorldImpl* world = PhysicsWorldImpl::Existing()) world->Unregister(this);
}

void Rigidbody::OnEnable() {
    PhysicsWorldImpl::Get().Register(this);
}

void Rigidbody::OnDisable() {
    if (PhysicsWorldImpl* world = PhysicsWorldImpl::Existing()) world->Unregister(this);
}

void Rigidbody::MarkDirty() {
    // Without a node nothing is reported; the new value simply waits in the fields.
    if (node_) PhysicsWorldImpl::Get().BodyChanged(this);
}

void Rigidbody::SetMass(float mass) {
    // Written as a negated comparison so that NaN, which fails every comparison, is refused along
    // with zero and negatives; isfinite then stops infinity.
    if (!(mass > 0) || !std::isfinite(mass)) {
        Log::Warning("Rigidbody on " + name() + ": mass must be positive; kept " + std::to_string(mass_) + ".");
        return;
    }
    mass_ = mass;
    MarkDirty();
}

void Rigidbody::SetDrag(float drag) {
    if (!(drag >= 0) || !std::isfinite(drag)) {
        Log::Warning("Rigidbody on " + name() + ": drag must be finite and not negative; kept the old value.");
        return;
    }
    drag_ = drag;
}

void Rigidbody::SetAngularDrag(float drag) {
    if (!(drag >= 0) || !std::isfinite(drag)) {
        Log::Warning("Rigidbody on " + name() + ": angular drag must be finite and not negative; kept the old value.");
        return;
    }
    angularDrag_ = drag;
}

void Rigidbody::SetCenterOfMass(const Vector3& localPoint) {
    if (!localPoint.IsFinite()) {
        Log::Warning("Rigidbody on " + name() + ": centre of mass must be finite; kept the old one.");
        return;
    }
    centerOfMass_ = localPoint;
    centerOfMassSet_ = true;
    MarkDirty();
}

void Rigidbody::ResetCenterOfMass() {
    // Clears only the flag; centerOfMass_ keeps its last value here.
    centerOfMassSet_ = false;
    MarkDirty();
}

Vector3 Rigidbody::worldCenterOfMass() const {
    return transform().position() + transform().rotation() * centerOfMass_;
}

void Rigidbody::SetInertiaTensor(const Vector3& tensor) {
    if (!(tensor.x > 0 && tensor.y > 0 && tensor.z > 0) || !tensor.IsFinite()) {
        Log::Warning("Rigidbody on " + name() + ": inertia tensor must be positive; kept the old one.");
        return;
    }
    inertiaTensor_ = tensor;
    inertiaTensorSet_ = true;
    MarkDirty();
}

void Rigidbody::ResetInertiaTensor() {
    inertiaTensorSet_ = false;
    MarkDirty();
}

void Rigidbody::SetVelocity(const Vector3& v) {
    if (ValidPush(v, "velocity")) velocity_ = v;
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
    if (ValidPush(w, "angular velocity")) angularVelocity_ = w;
}

void Rigidbody::SetMaxAngularVelocity(float w) {
    // NaN is refused too, but infinity passes this test.
    if (!(w >= 0)) {
        Log::Warning("Rigidbody on " + name() + ": max angular velocity must not be negative.");
        return;
    }
    maxAngularVelocity_ = w;
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (kinematic == isKinematic_) return;
    isKinematic_ = kinematic;
    MarkDirty();
}

void Rigidbody::SetConstraints(uint32_t constraints) {
    // Drops bits outside the six axis flags: 0x83 & 0x7E leaves 0x02, which is FreezePositionX.
    constraints_ = constraints & FreezeAll;
    MarkDirty();
}

Vector3 Rigidbody::position() const {
    return transform().position();
}
Quaternion Rigidbody::rotation() const {
    return transform().rotation();
}

void Rigidbody::MovePosition(const Vector3& p) {
    if (!ValidPush(p, "position")) return;
    // A later call before the step replaces the target, unlike forces, which add up.
    movePosition_ = p;
    hasMovePosition_ = true;
}

void Rigidbody::MoveRotation(const Quaternion& q) {
    // One NaN or infinite component makes the sum non-finite, so a single test covers all four.
    if (!std::isfinite(q.x + q.y + q.z + q.w)) {
        // The NaN vector is there only to reach the shared warning in ValidPush.
        ValidPush({NAN, 0, 0}, "rotation");
        return;
    }
    moveRotation_ = q.Normalized();
    hasMoveRotation_ = true;
}

bool Rigidbody::ValidPush(const Vector3& v, const char* what) {
    if (v.IsFinite()) return true;
    // All kinds of bad input share this flag, so a bad force silences a later warning about a bad
    // velocity.
    if (!warnedBadPush_) Log::Warning("Rigidbody on " + name() + ": ignored a non-finite " + what + ".");
    warnedBadPush_ = true;
    return false;
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (!ValidPush(force, "force")) return;
    // Each mode has its own sum because mass and time step apply to each differently; repeated
    // calls add up.
    switch (mode) {
    case ForceMode::Force:
        force_ += force;
        break;
    case ForceMode::Acceleration:
        acceleration_ += force;
        break;
    case ForceMode::Impulse:
        impulse_ += force;
        break;
    case ForceMode::VelocityChange:
        velocityChange_ += force;
        break;
    }
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (!ValidPush(torque, "torque")) return;
    switch (mode) {
    case ForceMode::Force:
        torque_ += torque;
        break;
    case ForceMode::Acceleration:
        angularAcceleration_ += torque;
        break;
    case ForceMode::Impulse:
        angularImpulse_ += torque;
        break;
    case ForceMode::VelocityChange:
        angularVelocityChange_ += torque;
        break;
    }
}

void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode) {
    // The direction is turned to world axes now, so rotating the object before the step does not
    // redirect the push.
    AddForce(transform().TransformDirection(force), mode);
}

void Rigidbody::AddRelativeTorque(const Vector3& torque, ForceMode mode) {
    AddTorque(transform().TransformDirection(torque), mode);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode) {
    // Both inputs are checked first, so a bad position cannot leave the force applied without its
    // torque.
    if (!ValidPush(force, "force") || !ValidPush(position, "force position")) return;
    AddForce(force, mode);
    // A force (0, 10, 0) applied 2 along x from the centre of mass gives torque (0, 0, 20).
    AddTorque(Vector3::Cross(position - worldCenterOfMass(), force), mode);
}

Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
    // Turning at (0, 0, 2), a point 3 along x from the centre adds (0, 6, 0) to the linear
    // velocity.
    return velocity_ + Vector3::Cross(angularVelocity_, worldPoint - worldCenterOfMass());
}

Vector3 Rigidbody::GetRelativePointVelocity(const Vector3& localPoint) const {
    return GetPointVelocity(transform().TransformPoint(localPoint));
}

} // namespace portolan
