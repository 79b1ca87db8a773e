#pragma once
// Engine-internal: the Bullet side of the physics scene. Only the physics module's .cpp files
// include this header.
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics.h"

namespace portolan {

class Collider;
class FixedJoint;
class Rigidbody;
class Transform;
struct BodyNode;

inline btVector3 ToBt(const Vector3& v) {
    return {v.x, v.y, v.z};
}
inline Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion FromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}

/// Tags stored in btCollisionObject::getUserIndex().
enum ProxyKind { ProxyCollider = 1, ProxyBody = 2 };

/// The physics side of one Collider.
struct ColliderNode {
    Collider* collider = nullptr;
    ObjectId id;
    size_t index = 0;                          // position in PhysicsWorldImpl::colliders
    BodyNode* owner = nullptr;                 // the attached Rigidbody's node, if any
    bool inCompound = false;                   // a solid part of the owner's compound shape
    int childIndex = -1;                       // its index in that compound
    std::unique_ptr<btCollisionObject> object; // standalone: static colliders and triggers
    bool inWorld = false;
    std::unique_ptr<btCollisionShape> shape;
    std::shared_ptr<const void> keepAlive;
    bool shapeDirty = true;
    bool membershipDirty = true;
    bool trigger = false;
    int layer = -1;
    Transform* lastParent = nullptr;
    Transform* lastRoot = nullptr;
    // Pose last pushed to Bullet: world for standalone, relative to the body's object for compound parts.
    Vector3 lastPosition;
    Quaternion lastRotation;
    Vector3 lastScale;
    bool poseKnown = false;
    bool warnedConcave = false;
};

/// The physics side of one Rigidbody.
struct BodyNode {
    Rigidbody* rb = nullptr;
    size_t index = 0;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<ColliderNode*> parts;      // solid colliders of the body
    std::vector<ColliderNode*> childParts; // compound child index -> collider
    std::vector<ColliderNode*> triggers;   // trigger colliders riding on the body
    bool inWorld = false;
    bool rebuild = true;
    bool kinematic = false;
    Vector3 lastPosition; // object pose last synced
    Quaternion lastRotation;
    Vector3 centerOfMass;     // local, as used by the compound
    uint32_t layerBits = 0;   // layers of its parts
    uint32_t collideMask = 0; // layers its parts may touch
    Vector3 preStepVelocity;  // linear velocity before the solver ran this step
};

struct JointNode {
    FixedJoint* joint = nullptr;
    size_t index = 0;
    std::unique_ptr<btTypedConstraint> constraint;
    BodyNode* a = nullptr;
    BodyNode* b = nullptr;
    bool dirty = true;
    bool warned = false;
};

/// One collider pair touching (or overlapping, for triggers) after a step.
struct ContactPair {
    Ref<Collider> a, b; // a has the lower object id
    bool trigger = false;
    Vector3 relativeVelocity;           // b's velocity minus a's, before the solver
    std::vector<ContactPoint> contacts; // from a's side: normals point from b toward a
};

enum class PhysicsEventType { TriggerEnter, TriggerExit, CollisionEnter, CollisionExit };

struct PhysicsEvent {
    PhysicsEventType type;
    ContactPair pair;
};

/// The physics scene: Bullet world, nodes of every registered component, layer settings and the
/// contact bookkeeping. Created on first use and registered as an EngineSystem; never freed, so no
/// static destruction order can reach a dead world.
struct PhysicsWorldImpl final : public EngineSystem {
    static PhysicsWorldImpl& Get();
    /// Null until something created the world (destructors use this to skip work).
    static PhysicsWorldImpl* Existing();

    PhysicsWorldImpl();
    ~PhysicsWorldImpl() override;

    void FixedStep(float dt) override;
    void OnReset() override;

    // Registration from the components.
    void Register(Collider* c);
    void Unregister(Collider* c);
    void Register(Rigidbody* rb);
    void Unregister(Rigidbody* rb);
    void Register(FixedJoint* j);
    void Unregister(FixedJoint* j);
    void ColliderChanged(Collider* c, bool membership);
    void BodyChanged(Rigidbody* rb);
    void JointChanged(FixedJoint* j);
    void MembershipChanged() { membershipAllDirty = true; }

    /// Brings Bullet up to date with every Transform and component setting.
    void Sync();

    // Queries (physics_queries.cpp).
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                 QueryTriggerInteraction triggers, RaycastHit* hit);
    std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                       int layerMask, QueryTriggerInteraction triggers);
    std::vector<Ref<Collider>> OverlapSphere(const Vector3& center, float radius, int layerMask,
                                             QueryTriggerInteraction triggers, bool firstOnly);

    // Helpers shared by the .cpp files.
    static Rigidbody* FindOwnerBody(const Collider& c);
    ColliderNode* ResolvePart(const btCollisionObject* object, int childIndex) const;
    bool LayersCollide(int a, int b) const { return (collisionMatrix[size_t(a & 31)] >> (b & 31)) & 1u; }
    bool PairAllowed(const ColliderNode& a, const ColliderNode& b) const;
    bool SeesTriggers(QueryTriggerInteraction q) const {
        return q == QueryTriggerInteraction::Collide || (q == QueryTriggerInteraction::UseGlobal && queriesHitTriggers);
    }

    // Contacts (physics_contacts.cpp).
    void CollectContacts();
    void DispatchEvents();
    void DropPairsOf(const ObjectId& collider, bool reportExit);

    // Settings.
    Vector3 gravity{0, -9.81f, 0};
    bool queriesHitTriggers = false;
    std::array<uint32_t, 32> collisionMatrix{};
    std::array<std::string, 32> layerNames;
    void ResetMatrix() { collisionMatrix.fill(0xFFFFFFFFu); }

    // Bullet.
    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btBroadphaseInterface> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    void CreateWorld();

    std::vector<std::unique_ptr<ColliderNode>> colliders;
    std::vector<std::unique_ptr<BodyNode>> bodies;
    std::vector<std::unique_ptr<JointNode>> joints;
    bool membershipAllDirty = true;

    std::map<std::pair<uint64_t, uint64_t>, ContactPair> pairs; // as of the last step
    std::vector<PhysicsEvent> pendingEvents;
    bool dispatching = false;

private:
    void SyncCollider(ColliderNode& c);
    void SyncStandalone(ColliderNode& c, const Vector3& position, const Quaternion& rotation, const Vector3& scale);
    void SyncBody(BodyNode& b);
    void SyncJoint(JointNode& j);
    void AttachCollider(ColliderNode& c, BodyNode* owner, bool compound);
    void DetachCollider(ColliderNode& c);
    void RemoveStandalone(ColliderNode& c);
    void RebuildBody(BodyNode& b);
    void RemoveBodyFromWorld(BodyNode& b);
    void DropJointsOf(BodyNode& b);
    void IntegrateVelocities(BodyNode& b, float dt);
    void WriteBack(BodyNode& b);
    bool BuildShape(ColliderNode& c, const Vector3& scale);
};

} // namespace portolan
