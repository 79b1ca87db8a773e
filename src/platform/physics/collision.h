#pragma once
#include <vector>

#include "platform/core/object.h"
#include "platform/math/vector.h"

namespace portolan {

class Collider;
class GameObject;
class Rigidbody;

struct ContactPoint {
    /// World position, midway between the two surfaces.
    Vector3 point;
    /// Unit normal pointing from the other collider toward this one.
    Vector3 normal;
    /// Distance between the surfaces; negative when they overlap.
    float separation = 0;
    Ref<Collider> thisCollider;
    Ref<Collider> otherCollider;
};

/// What a component learns about a contact with another collider. Handed to OnCollisionEnter (and
/// OnCollisionExit) of the components on the touching collider's object and on its Rigidbody's object.
struct Collision {
    /// The other collider, its object and its Rigidbody (empty for a static collider).
    Ref<Collider> collider;
    Ref<GameObject> gameObject;
    Ref<Rigidbody> rigidbody;
    /// Velocity of the other body relative to this one, taken before the contact was resolved, so its
    /// magnitude is the impact speed.
    Vector3 relativeVelocity;
    /// Contact points of this step; empty on exit.
    std::vector<ContactPoint> contacts;

    int contactCount() const { return int(contacts.size()); }
    /// The i-th contact; a default point when out of range.
    ContactPoint GetContact(int index) const {
        return index >= 0 && index < contactCount() ? contacts[size_t(index)] : ContactPoint{};
    }
};

} // namespace portolan
