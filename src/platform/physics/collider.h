#pragma once
#include <memory>

#include "platform/core/component.h"
#include "platform/math/vector.h"

class btCollisionShape;

namespace portolan {

class Rigidbody;
struct ColliderNode;
struct PhysicsWorldImpl;

/// World-space axis-aligned box.
struct Bounds {
    Vector3 min;
    Vector3 max;
    Vector3 center() const { return (min + max) * 0.5f; }
    Vector3 size() const { return max - min; }
};

/// Base of every collider. A collider follows its object's Transform (position, rotation and scale),
/// also when code moves it every frame; colliders on an object with a Rigidbody, or on its children,
/// make up that body's shape. Disabling the component (or its object) takes it out of the physics
/// scene; triggers report overlaps instead of colliding. The collider's layer is its GameObject's.
///
/// Callbacks run after each physics step, never inside Bullet, on the enabled components of the
/// collider's object and of its Rigidbody's object: OnTriggerEnter/Exit when a trigger and another
/// collider start/stop overlapping (one of them needs a Rigidbody), OnCollisionEnter and
/// OnCollisionExit when solid colliders start/stop touching (one of them a
/// moving body). A collider that is disabled or moved away ends its pairs with an exit at the next
/// step; one that is destroyed ends them silently, as there is no collider left to report.
class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    /// Offset of the shape in the object's local space.
    Vector3 center() const { return center_; }
    void SetCenter(const Vector3& center);
    /// The enabled Rigidbody on this object or its nearest ancestor that has one; nullptr for a
    /// static collider.
    Rigidbody* attachedRigidbody() const;
    /// World bounds of the shape as the physics scene last saw it (empty before the first step or
    /// query, or when the collider has no valid shape).
    Bounds bounds() const;

    void OnEnable() final;
    void OnDisable() final;

protected:
    Collider() = default;
    /// Call when a shape parameter changed; the shape is rebuilt at the next step or query.
    void MarkShapeDirty();

private:
    friend struct PhysicsWorldImpl;
    /// Builds the Bullet shape for this world scale; nullptr when the parameters are unusable.
    /// `keepAlive` holds data the shape points into.
    virtual std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale,
                                                         std::shared_ptr<const void>& keepAlive) const = 0;
    /// Where the Bullet shape's origin lies in the object's unscaled local space, before center().
    virtual Vector3 ShapeOrigin() const { return {}; }
    /// True for triangle meshes and height fields, which only suit static or kinematic use.
    virtual bool IsConcave() const { return false; }

    bool isTrigger_ = false;
    Vector3 center_;
    ColliderNode* node_ = nullptr;
};

} // namespace portolan
