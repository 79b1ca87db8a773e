#pragma once
#include <cstdint>

#include "platform/core/component.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector.h"

namespace portolan {

struct BodyNode;
struct PhysicsWorldImpl;

/// How a push is read: Force (newtons, over the step, scaled by mass), Acceleration (m/s² over the
/// step, mass ignored), Impulse (N·s at once, scaled by mass), VelocityChange (m/s at once).
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

/// Axes a body may not move along or turn about (world axes).
enum RigidbodyConstraints : uint32_t {
    FreezeNone = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};

/// Makes its object a moving body of the physics scene. Its shape is made of the colliders on the
/// object and its children. Each physics step, in this order:
///   v += (F / m + a + g) dt + J / m + dv     (forces, accelerations, gravity, impulses, velocity changes)
///   w += I⁻¹ (T dt + L) + alpha dt + dw       (the same for turning, I the world inertia tensor)
///   v *= 1 / (1 + drag dt),  w *= 1 / (1 + angularDrag dt),  |w| <= maxAngularVelocity
/// then contacts and joints are resolved and the body moves with the resulting velocity. Pushes
/// added between steps take effect at the next step. Bodies never sleep. Setting the Transform from
/// code moves the body there (keeping its velocity); the step writes the body's pose back.
class Rigidbody final : public Component {
public:
    ~Rigidbody() override;

    /// Kilograms (default 1); values that are not positive and finite are logged and ignored.
    float mass() const { return mass_; }
    void SetMass(float mass);
    /// Linear drag (default 0) and angular drag (default 0.05), per second; see the step above.
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);

    /// Centre of mass in the object's local space. Until set it is the volume-weighted centre of
    /// the colliders (known after the first step or query).
    Vector3 centerOfMass() const { return centerOfMass_; }
    void SetCenterOfMass(const Vector3& localPoint);
    void ResetCenterOfMass();
    Vector3 worldCenterOfMass() const;
    /// Principal moments of inertia (kg·m², local axes). Until set they come from the colliders.
    Vector3 inertiaTensor() const { return inertiaTensor_; }
    void SetInertiaTensor(const Vector3& tensor);
    void ResetInertiaTensor();

    /// World velocity (m/s) and angular velocity (rad/s, about world axes).
    Vector3 velocity() const { return velocity_; }
    void SetVelocity(const Vector3& v);
    Vector3 angularVelocity() const { return angularVelocity_; }
    void SetAngularVelocity(const Vector3& w);
    /// Rad/s, default 7.
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void SetMaxAngularVelocity(float w);

    /// A kinematic body is moved only by code (Transform, MovePosition) and pushes dynamic bodies.
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool kinematic);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use) { useGravity_ = use; }
    uint32_t constraints() const { return constraints_; }
    void SetConstraints(uint32_t constraints);
    /// Bodies never sleep; kept for code that asks.
    bool IsSleeping() const { return false; }

    Vector3 position() const;
    Quaternion rotation() const;
    /// Moves the body at the next step; a kinematic body sweeps there and pushes what is in the way.
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    /// Force in the object's local axes.
    void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    /// A force at a world point: the force plus the torque (point − worldCenterOfMass) × force.
    void AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode = ForceMode::Force);

    /// Velocity of a world point moving with the body: v + w × (point − worldCenterOfMass).
    Vector3 GetPointVelocity(const Vector3& worldPoint) const;
    Vector3 GetRelativePointVelocity(const Vector3& localPoint) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct PhysicsWorldImpl;
    bool ValidPush(const Vector3& v, const char* what);
    void MarkDirty();

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    float maxAngularVelocity_ = 7.0f;
    Vector3 centerOfMass_;
    bool centerOfMassSet_ = false;
    Vector3 inertiaTensor_{1, 1, 1};
    bool inertiaTensorSet_ = false;
    Vector3 velocity_;
    Vector3 angularVelocity_;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    uint32_t constraints_ = FreezeNone;

    // Pushes gathered until the next step (world frame).
    Vector3 force_, acceleration_, impulse_, velocityChange_;
    Vector3 torque_, angularAcceleration_, angularImpulse_, angularVelocityChange_;
    bool hasMovePosition_ = false, hasMoveRotation_ = false;
    Vector3 movePosition_;
    Quaternion moveRotation_;
    bool warnedBadPush_ = false;

    BodyNode* node_ = nullptr;
};

} // namespace portolan
