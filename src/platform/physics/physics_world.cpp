/*
 * Keeps a Bullet world matched to the game's colliders, rigid bodies and joints, and advances it
 * by fixed steps. Components register nodes and later changes mark them dirty; Sync turns those
 * marks into shapes, bodies and constraints. Solid colliders under a Rigidbody become parts of its
 * compound shape, while triggers and colliders without a body get Bullet objects of their own.
 * FixedStep syncs, applies requested moves and forces, lets Bullet solve, writes the results back
 * to the components, and then collects contacts and dispatches their events.
 */
#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/fixed_joint.h"
#include "platform/physics/physics_internal.h"
#include "platform/physics/rigidbody.h"

namespace portolan {
namespace {

PhysicsWorldImpl* g_world = nullptr;

constexpr int kDynamicGroup = btBroadphaseProxy::DefaultFilter;
constexpr int kStaticGroup = btBroadphaseProxy::StaticFilter;
constexpr int kKinematicGroup = btBroadphaseProxy::KinematicFilter;
constexpr int kAllGroups = btBroadphaseProxy::AllFilter;
constexpr float kFriction = 0.6f;

/// What the pair rules need to know about one broadphase proxy (or one collider).
struct PairFacts {
    bool dynamic; // a solid part of a non-kinematic body
    bool hasBody; // rides on a Rigidbody of any kind
    bool trigger;
    uint32_t layers;
    uint32_t mask;
    // Null without a body; otherwise used to recognize two proxies of the same body.
    const BodyNode* owner;
};

// The layer must already be within range, as SyncCollider makes it, because it is used as a shift
// and as an index. A trigger on a moving body is not dynamic, since it is no part of the compound.
PairFacts FactsOf(const ColliderNode& c, const PhysicsWorldImpl& w) {
    return {c.inCompound && c.owner && !c.owner->kinematic,
            c.owner != nullptr,
            c.trigger,
            1u << c.layer,
            w.collisionMatrix[size_t(c.layer)],
            c.owner};
}

// For a body the layers and masks are those of all its parts combined, so the answer is broad.
// Triggers have their own objects, hence the fixed false.
PairFacts FactsOf(const btCollisionObject* o, const PhysicsWorldImpl& w) {
    if (o->getUserIndex() == ProxyBody) {
        const auto* b = static_cast<const BodyNode*>(o->getUserPointer());
        return {!b->kinematic, true, false, b->layerBits, b->collideMask, b};
    }
    return FactsOf(*static_cast<const ColliderNode*>(o->getUserPointer()), w);
}

// Collisions need a moving (dynamic) body; trigger overlaps need a Rigidbody on either side.
bool RulesAllow(const PairFacts& a, const PairFacts& b) {
    // Two colliders without a body both have a null owner, which must not count as sharing one.
    if (a.owner && a.owner == b.owner) return false;
    // Both sides must agree. A collider on layer 3 has layer bits 8, so a partner whose mask is
    // 0xFFFFFFF7 refuses it whatever the first one's mask says.
    if (!(a.mask & b.layers) || !(b.mask & a.layers)) return false;
    if (a.trigger || b.trigger) return a.hasBody || b.hasBody;
    return a.dynamic || b.dynamic;
}

// Bullet calls this for overlapping broadphase pairs. Refused pairs never reach the narrow phase,
// so they produce no contacts for the solver or for CollectContacts.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    const PhysicsWorldImpl& w = PhysicsWorldImpl::Get();
    if (!RulesAllow(FactsOf(a, w), FactsOf(b, w))) {
        // Drop any manifold left from when the pair was allowed, or the solver would keep using it.
        if (pair.m_algorithm) {
            // The algorithm lives in memory managed by the dispatcher, so it is destroyed by hand
            // and handed back there instead of being deleted. The pointer is then cleared so that
            // Bullet creates a new one if the pair is allowed again.
            pair.m_algorithm->~btCollisionAlgorithm();
            dispatcher.freeCollisionAlgorithm(pair.m_algorithm);
            pair.m_algorithm = nullptr;
        }
        return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// Volumes serve as weights: RebuildBody uses them to share out a body's mass and to find its
// center.
float ShapeVolume(const btCollisionShape& shape) {
    constexpr float kPi = 3.14159265f;
    switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
        btVector3 h = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
        // Half extents of (0.5, 1, 1.5) give 8 * 0.75 = 6, the volume of a 1 by 2 by 3 box.
        return 8.0f * h.x() * h.y() * h.z();
    }
    case SPHERE_SHAPE_PROXYTYPE: {
        float r = static_cast<const btSphereShape&>(shape).getRadius();
        return 4.0f / 3.0f * kPi * r * r * r;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
        const auto& c = static_cast<const btCapsuleShape&>(shape);
        float r = c.getRadius(), h = 2.0f * c.getHalfHeight();
        // Bullet's half height leaves out the round ends, so this is a cylinder plus one full
        // sphere.
        return kPi * r * r * h + 4.0f / 3.0f * kPi * r * r * r;
    }
    default: {
        btVector3 mn, mx;
        btTransform identity;
        identity.setIdentity();
        shape.getAabb(identity, mn, mx);
        btVector3 d = mx - mn;
        // Other shapes are approximated by their bounding box, which can overstate their volume.
        return std::max(0.0f, d.x() * d.y() * d.z());
    }
    }
}

/// Placement of a collider's shape relative to its body's object (unscaled frame), walking the
/// local transforms so a moving body does not make it look changed through rounding.
void RelativePose(const Collider& col, const Transform& bodyTransform, Vector3 origin, Vector3& pos, Quaternion& rot,
                  Vector3& scale) {
    pos = origin;
    rot = Quaternion::Identity();
    scale = Vector3::One();
    // The walk stops below the body's own Transform, whose scale is applied afterwards. With no
    // rotation, a point (1, 0, 0) under a local scale of 2 and position (0, 3, 0) becomes (2, 3,
    // 0); a body scale of 2 then makes it (4, 6, 0) with a total scale of 4.
    for (const Transform* x = &col.transform(); x && x != &bodyTransform; x = x->parent()) {
        pos = x->localRotation() * Vector3::Scale(x->localScale(), pos) + x->localPosition();
        rot = x->localRotation() * rot;
        scale = Vector3::Scale(x->localScale(), scale);
    }
    // A Bullet body has a position and rotation but no scale, so the body's world scale has to be
    // built into its parts.
    Vector3 bodyScale = bodyTransform.lossyScale();
    pos = Vector3::Scale(bodyScale, pos);
    scale = Vector3::Scale(bodyScale, scale);
}

/// World placement of a point in `t`'s local space, with its world rotation, scale and root, in one walk
/// up the hierarchy (the same composition as the Transform's matrices, without building them).
Transform* WorldPose(Transform& t, Vector3 localPoint, Vector3& pos, Quaternion& rot, Vector3& scale) {
    pos = localPoint;
    rot = Quaternion::Identity();
    scale = Vector3::One();
    Transform* x = &t;
    for (;;) {
        pos = x->localRotation() * Vector3::Scale(x->localScale(), pos) + x->localPosition();
        rot = x->localRotation() * rot;
        scale = Vector3::Scale(x->localScale(), scale);
        // The topmost Transform is returned so that SyncCollider can notice a branch moved under
        // another root.
        if (!x->parent()) return x;
        x = x->parent();
    }
}

btTransform MakeTransform(const Vector3& p, const Quaternion& q) {
    return btTransform(ToBt(q), ToBt(p));
}

// Removes a node without shifting the list: the last node takes the free place and gets its index.
// Removing 1 from a list of 4 moves node 3 to place 1. The removed node is freed here, so callers
// must first clear the pointers to it.
template <class T> void SwapRemove(std::vector<std::unique_ptr<T>>& list, T* node) {
    size_t i = node->index;
    if (i >= list.size() || list[i].get() != node) return;
    if (i + 1 != list.size()) {
        std::swap(list[i], list.back());
        list[i]->index = i;
    }
    list.pop_back();
}

} // namespace

PhysicsWorldImpl& PhysicsWorldImpl::Get() {
    if (!g_world) {
        g_world = new PhysicsWorldImpl();
        Engine::AddSystem(g_world);
    }
    return *g_world;
}

PhysicsWorldImpl* PhysicsWorldImpl::Existing() {
    return g_world;
}

PhysicsWorldImpl::PhysicsWorldImpl() {
    // The matrix starts as all zeros, which would let no layers collide; this allows every pair.
    ResetMatrix();
    layerNames[0] = "Default";
    layerNames[1] = "TransparentFX";
    layerNames[2] = "Ignore Raycast";
    layerNames[4] = "Water";
    layerNames[5] = "UI";
    CreateWorld();
}

PhysicsWorldImpl::~PhysicsWorldImpl() = default;

void PhysicsWorldImpl::CreateWorld() {
    // The world uses the solver, broadphase and dispatcher, and the dispatcher uses the
    // configuration. Users are released before what they use; assigning the new objects straight
    // away would free parts still in use by the old world.
    world.reset();
    solver.reset();
    broadphase.reset();
    dispatcher.reset();
    configuration.reset();
    configuration = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<btCollisionDispatcher>(configuration.get());
    dispatcher->setNearCallback(&NearCallback);
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                      configuration.get());
    // Gravity, drag and pushes are integrated by us (see IntegrateVelocities); Bullet only resolves
    // contacts and joints and moves the bodies.
    world->setGravity(btVector3(0, 0, 0));
    // Static colliders sleep and have their bounds refreshed only when they move.
    world->setForceUpdateAllAabbs(false);
}

void PhysicsWorldImpl::OnReset() {
    pairs.clear();
    pendingEvents.clear();
    gravity = {0, -9.81f, 0};
    queriesHitTriggers = false;
    ResetMatrix();
    // The world is replaced only when no nodes are left, because the objects and constraints of
    // remaining nodes are still registered with the present one.
    if (colliders.empty() && bodies.empty() && joints.empty())
        CreateWorld();
    else
        Log::Warning("Physics: components outlived an engine reset; the physics scene keeps them.");
}

// ---------------------------------------------------------------------------------------------
// Registration

void PhysicsWorldImpl::Register(Collider* c) {
    if (c->node_) return;
    auto node = std::make_unique<ColliderNode>();
    node->collider = c;
    // The id is kept in the node because contact pairs are keyed and looked up by it.
    node->id = c->Id();
    node->index = colliders.size();
    c->node_ = node.get();
    colliders.push_back(std::move(node));
}

// Exits are queued first, then the collider is taken out of Bullet and out of its body's lists.
// The node is freed last, when neither of them refers to it any longer.
void PhysicsWorldImpl::Unregister(Collider* c) {
    ColliderNode* node = c->node_;
    if (!node) return;
    DropPairsOf(node->id, true);
    DetachCollider(*node);
    c->node_ = nullptr;
    SwapRemove(colliders, node);
}

void PhysicsWorldImpl::Register(Rigidbody* rb) {
    if (rb->node_) return;
    auto node = std::make_unique<BodyNode>();
    node->rb = rb;
    node->index = bodies.size();
    rb->node_ = node.get();
    bodies.push_back(std::move(node));
    // Colliders on this object or below it may now belong to the new body, so all of them look up
    // their owner again at the next Sync.
    membershipAllDirty = true;
}

// Leaves the body's colliders without an owner but still registered. The next Sync gives them
// another body found further up the hierarchy, or makes them static.
void PhysicsWorldImpl::Unregister(Rigidbody* rb) {
    BodyNode* node = rb->node_;
    if (!node) return;
    RemoveBodyFromWorld(*node);
    for (ColliderNode* c : node->parts) {
        c->owner = nullptr;
        c->inCompound = false;
        c->childIndex = -1;
        c->membershipDirty = true;
        c->poseKnown = false;
        c->shapeDirty = true; // its shape was scaled for the body frame
    }
    for (ColliderNode* c : node->triggers) {
        // The trigger's object was created as kinematic for the body. Flags and groups are chosen
        // on creation, so it is discarded and SyncStandalone makes one that suits its new state.
        RemoveStandalone(*c);
        c->owner = nullptr;
        c->membershipDirty = true;
    }
    // The node is about to be freed, so no joint may keep a pointer to it. RemoveBodyFromWorld has
    // already dropped the constraints.
    for (auto& j : joints) {
        if (j->a == node) j->a = nullptr;
        if (j->b == node) j->b = nullptr;
    }
    rb->node_ = nullptr;
    SwapRemove(bodies, node);
    membershipAllDirty = true;
}

void PhysicsWorldImpl::Register(FixedJoint* j) {
    if (j->node_) return;
    auto node = std::make_unique<JointNode>();
    node->joint = j;
    node->index = joints.size();
    j->node_ = node.get();
    joints.push_back(std::move(node));
}

void PhysicsWorldImpl::Unregister(FixedJoint* j) {
    JointNode* node = j->node_;
    if (!node) return;
    // The world holds a plain pointer to the constraint, so it is removed there before the node
    // that owns it is freed.
    if (node->constraint) world->removeConstraint(node->constraint.get());
    j->node_ = nullptr;
    SwapRemove(joints, node);
}

// Only marks the node; the work waits for the next Sync, so several changes in a row cost one
// rebuild. Passing membership also makes the collider look up its owning body again.
void PhysicsWorldImpl::ColliderChanged(Collider* c, bool membership) {
    if (!c->node_) return;
    c->node_->shapeDirty = true;
    if (membership) c->node_->membershipDirty = true;
}

void PhysicsWorldImpl::BodyChanged(Rigidbody* rb) {
    if (rb->node_) rb->node_->rebuild = true;
}

void PhysicsWorldImpl::JointChanged(FixedJoint* j) {
    if (j->node_) j->node_->dirty = true;
}

// The nearest Rigidbody wins, starting at the collider's own object. One that is not registered is
// passed over, so the collider can fall to a body higher up.
Rigidbody* PhysicsWorldImpl::FindOwnerBody(const Collider& c) {
    for (const Transform* t = &c.transform(); t; t = t->parent())
        for (const auto& comp : t->gameObject().components())
            if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->node_) return rb;
    return nullptr;
}

// Translates a Bullet object and child index into a collider. Standalone objects point straight to
// their node, while a body uses childParts, which RebuildBody fills in the order of the compound's
// children.
ColliderNode* PhysicsWorldImpl::ResolvePart(const btCollisionObject* object, int childIndex) const {
    if (!object) return nullptr;
    if (object->getUserIndex() == ProxyCollider)
        return static_cast<ColliderNode*>(const_cast<void*>(object->getUserPointer()));
    if (object->getUserIndex() != ProxyBody) return nullptr;
    const auto* b = static_cast<const BodyNode*>(object->getUserPointer());
    if (childIndex >= 0 && size_t(childIndex) < b->childParts.size()) return b->childParts[size_t(childIndex)];
    // A triangle index from a mesh part hides which part it was; a mesh part is the likely one.
    for (ColliderNode* c : b->childParts)
        if (c->collider->IsConcave()) return c;
    // With no usable index and no concave part, the first part stands for the body. A body without
    // parts gives null, which callers must handle.
    return b->childParts.empty() ? nullptr : b->childParts.front();
}

bool PhysicsWorldImpl::PairAllowed(const ColliderNode& a, const ColliderNode& b) const {
    return RulesAllow(FactsOf(a, *this), FactsOf(b, *this));
}

// ---------------------------------------------------------------------------------------------
// Keeping Bullet in step with the Transforms

void PhysicsWorldImpl::Sync() {
    // The order matters. Colliders choose their owners and mark bodies for rebuilding, rebuilding
    // a body drops its joints, and the joint pass then creates them again from the new bodies.
    for (size_t i = 0; i < colliders.size(); ++i)
        SyncCollider(*colliders[i]);
    // Cleared only after the loop, so that all colliders have seen it.
    membershipAllDirty = false;
    for (auto& b : bodies)
        SyncBody(*b);
    for (auto& j : joints)
        SyncJoint(*j);
}

void PhysicsWorldImpl::SyncCollider(ColliderNode& c) {
    Collider& col = *c.collider;
    Transform& t = col.transform();
    Vector3 position, scale;
    Quaternion rotation;
    Transform* root = WorldPose(t, col.center() + col.ShapeOrigin(), position, rotation, scale);
    // A new parent, or a whole branch moved under another root, may change the owning body.
    if (t.parent() != c.lastParent || root != c.lastRoot) c.membershipDirty = true;
    if (c.membershipDirty || membershipAllDirty) {
        c.membershipDirty = false;
        c.lastParent = t.parent();
        c.lastRoot = root;
        Rigidbody* rb = FindOwnerBody(col);
        BodyNode* owner = rb ? rb->node_ : nullptr;
        bool compound = owner && !col.isTrigger();
        // Looking up the owner often changes nothing, and then the Bullet objects stay as they
        // are. A changed trigger flag moves the collider between the compound and an object of its
        // own.
        if (owner != c.owner || compound != c.inCompound || col.isTrigger() != c.trigger) {
            // Detaching relies on the old owner and inCompound values to find the right list, so
            // it comes before the new state is set.
            DetachCollider(c);
            c.trigger = col.isTrigger();
            AttachCollider(c, owner, compound);
        }
    }
    int layer = col.gameObject().layer();
    if (layer < 0 || layer >= Physics::LayerCount) {
        // The layer is -1 only until the first sync, so an invalid layer is not reported again at
        // each step.
        if (c.layer == -1)
            Log::Warning("Physics: " + col.name() + " is on invalid layer " + std::to_string(layer) +
                         "; using Default.");
        layer = 0;
    }
    if (layer != c.layer) {
        c.layer = layer;
        // A body's combined layer bits are gathered only in RebuildBody, so a part that changes
        // layer needs a rebuild.
        if (c.inCompound && c.owner) c.owner->rebuild = true;
    }
    if (c.inCompound) {
        // Comparing poses is pointless once a rebuild is due, since the rebuild computes them
        // afresh. Otherwise a part that moved or was rescaled within its body triggers one.
        if (!c.owner->rebuild) {
            Vector3 p, s;
            Quaternion q;
            RelativePose(col, c.owner->rb->transform(), col.center() + col.ShapeOrigin(), p, q, s);
            if (c.shapeDirty || p != c.lastPosition || q != c.lastRotation || s != c.lastScale) c.owner->rebuild = true;
        }
    } else {
        SyncStandalone(c, position, rotation, scale);
    }
}

// The caller must first take whatever uses the old shape out of the world, as SyncStandalone and
// RebuildBody both do.
bool PhysicsWorldImpl::BuildShape(ColliderNode& c, const Vector3& scale) {
    // The shape goes before keepAlive, so data it may refer to outlives it.
    c.shape.reset();
    c.keepAlive.reset();
    // Recorded before the outcome is known, so SyncStandalone does not retry a collider that
    // yields no shape at a finite scale until its scale or settings change.
    c.lastScale = scale;
    c.shapeDirty = false;
    if (!scale.IsFinite()) {
        Log::Warning("Physics: " + c.collider->name() + " has a non-finite scale; its collider is off.");
        return false;
    }
    c.shape = c.collider->BuildShape(scale, c.keepAlive);
    return c.shape != nullptr;
}

void PhysicsWorldImpl::SyncStandalone(ColliderNode& c, const Vector3& p, const Quaternion& q, const Vector3& scale) {
    if (c.shapeDirty || scale != c.lastScale) {
        RemoveStandalone(c);
        BuildShape(c, scale);
    }
    // Without a shape the collider is simply absent from the world.
    if (!c.shape) return;
    if (!c.object) {
        c.object = std::make_unique<btCollisionObject>();
        c.object->setCollisionShape(c.shape.get());
        c.object->setUserPointer(&c);
        c.object->setUserIndex(ProxyCollider);
        c.object->setFriction(kFriction);
        // A trigger still produces contact points for CollectContacts, but the solver does not
        // push on them.
        int flags = c.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
        // An object with an owner here is a trigger that follows its body, so it is kinematic and
        // kept awake. One without an owner is static and left asleep.
        if (c.owner) {
            flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
            c.object->setActivationState(DISABLE_DEACTIVATION);
        } else {
            flags |= btCollisionObject::CF_STATIC_OBJECT;
            c.object->setActivationState(ISLAND_SLEEPING);
        }
        c.object->setCollisionFlags(flags);
        c.poseKnown = false;
    }
    bool moved = !c.poseKnown || p != c.lastPosition || q != c.lastRotation;
    if (moved) {
        btTransform tr = MakeTransform(p, q);
        c.object->setWorldTransform(tr);
        c.object->setInterpolationWorldTransform(tr);
        c.lastPosition = p;
        c.lastRotation = q;
        c.poseKnown = true;
    }
    if (!c.inWorld) {
        // Static objects leave their own group out of the mask, so two of them never form a
        // broadphase pair.
        world->addCollisionObject(c.object.get(), c.owner ? kKinematicGroup : kStaticGroup,
                                  c.owner ? kAllGroups : kAllGroups ^ kStaticGroup);
        c.inWorld = true;
    } else if (moved) {
        // The world does not refresh the bounds of sleeping objects by itself, so without this a
        // moved static collider would still be found at its old place. Adding an object computes
        // its bounds, hence the else.
        world->updateSingleAabb(c.object.get());
    }
}

// Takes the object out of the world before freeing it but keeps the shape, so SyncStandalone can
// create a new object from it.
void PhysicsWorldImpl::RemoveStandalone(ColliderNode& c) {
    if (c.object && c.inWorld) world->removeCollisionObject(c.object.get());
    c.inWorld = false;
    c.object.reset();
    c.poseKnown = false;
}

// Expects a detached collider, since it adds to the owner's lists without looking for an existing
// entry. Without an owner nothing is listed and SyncStandalone does the rest.
void PhysicsWorldImpl::AttachCollider(ColliderNode& c, BodyNode* owner, bool compound) {
    c.owner = owner;
    c.inCompound = compound;
    c.childIndex = -1;
    c.shapeDirty = true; // shapes of body parts are scaled for the body's frame
    if (compound) {
        owner->parts.push_back(&c);
        owner->rebuild = true;
    } else if (owner) {
        owner->triggers.push_back(&c);
    }
}

void PhysicsWorldImpl::DetachCollider(ColliderNode& c) {
    if (c.owner) {
        if (c.inCompound) {
            // The compound points at this part's shape: take the body out until it is rebuilt.
            RemoveBodyFromWorld(*c.owner);
            std::erase(c.owner->parts, &c);
            std::erase(c.owner->childParts, &c);
            c.owner->rebuild = true;
        } else {
            std::erase(c.owner->triggers, &c);
        }
    }
    // Does nothing for parts of a compound, which have no object of their own.
    RemoveStandalone(c);
    c.owner = nullptr;
    c.inCompound = false;
    c.childIndex = -1;
}

// Joints go first because their constraints refer to the body. The btRigidBody itself is kept for
// RebuildBody to use again, and the cleared inWorld makes SyncBody ask for that rebuild.
void PhysicsWorldImpl::RemoveBodyFromWorld(BodyNode& b) {
    DropJointsOf(b);
    if (b.body && b.inWorld) world->removeRigidBody(b.body.get());
    b.inWorld = false;
}

void PhysicsWorldImpl::DropJointsOf(BodyNode& b) {
    for (auto& j : joints) {
        if (j->a != &b && j->b != &b) continue;
        if (j->constraint) world->removeConstraint(j->constraint.get());
        j->constraint.reset();
        // Marked dirty so that SyncJoint creates the constraint again once the body is back.
        j->dirty = true;
    }
}

void PhysicsWorldImpl::SyncBody(BodyNode& b) {
    Rigidbody& rb = *b.rb;
    if (rb.isKinematic_ != b.kinematic || !b.inWorld) b.rebuild = true;
    if (b.rebuild) {
        RebuildBody(b);
        return;
    }
    Transform& t = rb.transform();
    Vector3 p = t.position();
    Quaternion q = t.rotation();
    // WriteBack stores the pose it leaves in the Transform, so motion from the solver is not taken
    // for a move made by code.
    if (p != b.lastPosition || q != b.lastRotation) {
        // Moved by code: the body jumps there and keeps its velocity.
        btTransform tr = MakeTransform(p + q * b.centerOfMass, q);
        b.body->setWorldTransform(tr);
        // Without this, Bullet would derive a velocity for a kinematic body from the jump.
        b.body->setInterpolationWorldTransform(tr);
        world->updateSingleAabb(b.body.get());
        b.lastPosition = p;
        b.lastRotation = q;
    }
}

// Builds the shapes, mass properties and compound from the current parts and puts the body back in
// the world. It leaves the world first because shapes that the old compound points to may be
// replaced on the way.
void PhysicsWorldImpl::RebuildBody(BodyNode& b) {
    RemoveBodyFromWorld(b);
    Rigidbody& rb = *b.rb;
    Transform& t = rb.transform();

    struct Part {
        ColliderNode* node;
        Vector3 pos;
        Quaternion rot;
        float volume;
    };
    std::vector<Part> parts;
    float totalVolume = 0;
    Vector3 weighted;
    uint32_t layerBits = 0, collideMask = 0;
    for (ColliderNode* c : b.parts) {
        Collider& col = *c->collider;
        Vector3 p, s;
        Quaternion q;
        RelativePose(col, t, col.center() + col.ShapeOrigin(), p, q, s);
        if (c->shapeDirty || s != c->lastScale || !c->shape) BuildShape(*c, s);
        c->lastPosition = p;
        c->lastRotation = q;
        c->lastScale = s;
        c->childIndex = -1;
        // A part without a shape adds no mass and no layers, and its childIndex stays -1.
        if (!c->shape) continue;
        if (col.IsConcave() && !rb.isKinematic_ && !c->warnedConcave) {
            c->warnedConcave = true;
            Log::Warning("Physics: " + col.name() + " gives a moving body a non-convex shape; it collides poorly.");
        }
        float v = ShapeVolume(*c->shape);
        parts.push_back({c, p, q, v});
        totalVolume += v;
        // The center is the average of part positions weighted by volume: volume 1 at x = 0 and
        // volume 3 at x = 4 give x = 3.
        weighted += p * v;
        layerBits |= 1u << c->layer;
        collideMask |= collisionMatrix[size_t(c->layer)];
    }
    b.layerBits = layerBits;
    b.collideMask = collideMask;

    Vector3 autoCenter = totalVolume > 0 ? weighted / totalVolume : Vector3{};
    Vector3 com = rb.centerOfMassSet_ ? rb.centerOfMass_ : autoCenter;
    float mass = rb.mass_;

    // A body without usable shapes still needs some inertia to be able to turn.
    Vector3 inertia{1, 1, 1};
    if (!parts.empty()) {
        inertia = {};
        for (const Part& part : parts) {
            // If all volumes are zero, the parts share the mass equally instead of dividing by
            // zero.
            float share = totalVolume > 0 ? part.volume / totalVolume : 1.0f / float(parts.size());
            float m = mass * share;
            btVector3 local;
            part.node->shape->calculateLocalInertia(m, local);
            btMatrix3x3 r(ToBt(part.rot));
            Vector3 d = part.pos - autoCenter;
            for (int k = 0; k < 3; ++k) {
                // Bullet gives the inertia along the part's own axes. This takes the diagonal of
                // that tensor turned into the body's frame, so a quarter turn about z exchanges
                // the x and y values. Terms off the diagonal are not kept.
                float rotated = 0;
                for (int j = 0; j < 3; ++j)
                    rotated += r[k][j] * r[k][j] * local[j];
                // The second term accounts for the part's distance from the center: mass 2 at an
                // offset of (3, 0, 0) adds nothing about x and 2 * 9 = 18 about y and z.
                inertia[k] += rotated + m * (d.SqrMagnitude() - d[k] * d[k]);
            }
        }
        // Bullet treats zero inertia as infinite, which would stop rotation about that axis, so a
        // small lower limit is kept.
        for (int k = 0; k < 3; ++k)
            inertia[k] = std::max(inertia[k], 1e-6f * std::max(mass, 1e-6f));
    }
    // An inertia set on the component wins; otherwise the computed one is stored there, so the
    // component holds the value in use.
    if (rb.inertiaTensorSet_)
        inertia = rb.inertiaTensor_;
    else
        rb.inertiaTensor_ = inertia;
    if (!rb.centerOfMassSet_) rb.centerOfMass_ = com;
    b.centerOfMass = com;

    auto compound = std::make_unique<btCompoundShape>(true, int(parts.size()));
    b.childParts.clear();
    for (const Part& part : parts) {
        // The child index and the place in childParts must stay equal, because ResolvePart turns
        // one into the other.
        part.node->childIndex = compound->getNumChildShapes();
        // Children are shifted so that the compound's origin is the center of mass, as Bullet
        // expects.
        compound->addChildShape(MakeTransform(part.pos - com, part.rot), part.node->shape.get());
        b.childParts.push_back(part.node);
    }

    bool kinematic = rb.isKinematic_;
    // Zero mass and inertia keep forces and contacts from moving a kinematic body.
    btVector3 localInertia = kinematic ? btVector3(0, 0, 0) : ToBt(inertia);
    float bodyMass = kinematic ? 0.0f : mass;
    if (!b.body) {
        btRigidBody::btRigidBodyConstructionInfo info(bodyMass, nullptr, compound.get(), localInertia);
        b.body = std::make_unique<btRigidBody>(info);
        b.body->setUserPointer(&b);
        b.body->setUserIndex(ProxyBody);
    } else {
        // The body is given the new compound before the old one is freed by the move below.
        b.body->setCollisionShape(compound.get());
        b.body->setMassProps(bodyMass, localInertia);
    }
    b.compound = std::move(compound);

    int flags = b.body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    b.body->setCollisionFlags(flags);
    b.body->setFlags(BT_DISABLE_WORLD_GRAVITY); // also clears Bullet's gyroscopic terms
    b.body->setGravity(btVector3(0, 0, 0));
    b.body->setDamping(0, 0);
    // Bodies never go to sleep, so a force or a moved Transform needs no wake-up call.
    b.body->setSleepingThresholds(0, 0);
    b.body->setActivationState(DISABLE_DEACTIVATION);
    b.body->setFriction(kFriction);
    b.body->setRestitution(0);
    uint32_t k = rb.constraints_;
    // A factor of 0 keeps the solver from changing velocity along a frozen axis.
    // IntegrateVelocities reads the same factors back from the body.
    b.body->setLinearFactor(
        btVector3(k & FreezePositionX ? 0.f : 1.f, k & FreezePositionY ? 0.f : 1.f, k & FreezePositionZ ? 0.f : 1.f));
    b.body->setAngularFactor(
        btVector3(k & FreezeRotationX ? 0.f : 1.f, k & FreezeRotationY ? 0.f : 1.f, k & FreezeRotationZ ? 0.f : 1.f));

    Vector3 p = t.position();
    Quaternion q = t.rotation();
    btTransform tr = MakeTransform(p + q * com, q);
    b.body->setWorldTransform(tr);
    b.body->setInterpolationWorldTransform(tr);
    // The component holds the lasting velocity, so a dynamic body goes on moving through a
    // rebuild.
    b.body->setLinearVelocity(kinematic ? btVector3(0, 0, 0) : ToBt(rb.velocity_));
    b.body->setAngularVelocity(kinematic ? btVector3(0, 0, 0) : ToBt(rb.angularVelocity_));
    b.body->setInterpolationLinearVelocity(b.body->getLinearVelocity());
    b.body->setInterpolationAngularVelocity(b.body->getAngularVelocity());
    // The world-space inertia depends on the rotation, so it is computed after the transform is
    // set.
    b.body->updateInertiaTensor();
    world->addRigidBody(b.body.get(), kinematic ? kKinematicGroup : kDynamicGroup, kAllGroups);
    b.inWorld = true;
    b.kinematic = kinematic;
    b.rebuild = false;
    b.lastPosition = p;
    b.lastRotation = q;
}

void PhysicsWorldImpl::SyncJoint(JointNode& j) {
    FixedJoint& fj = *j.joint;
    Rigidbody* rbA = fj.gameObject().GetComponent<Rigidbody>();
    BodyNode* a = rbA ? rbA->node_ : nullptr;
    Rigidbody* rbB = fj.connectedBody();
    BodyNode* b = rbB ? rbB->node_ : nullptr;
    // Either end may have gained, lost or changed its body since the last sync, and the old
    // constraint would then tie the wrong ones.
    if (a != j.a || b != j.b) {
        if (j.constraint) world->removeConstraint(j.constraint.get());
        j.constraint.reset();
        j.a = a;
        j.b = b;
        j.dirty = true;
    }
    if (!j.dirty) return;
    // Cleared before the checks, so a joint that cannot be made is not tried at each sync. It is
    // tried again when one of its bodies changes or something marks it dirty.
    j.dirty = false;
    if (!a || !a->inWorld) {
        if (!j.warned) Log::Warning("FixedJoint on " + fj.name() + " has no active Rigidbody on its object.");
        j.warned = true;
        return;
    }
    if (rbB && (!b || !b->inWorld)) return; // the connected body is inactive for now
    if (a == b) {
        if (!j.warned) Log::Warning("FixedJoint on " + fj.name() + " is connected to its own body.");
        j.warned = true;
        return;
    }
    btTransform frameA;
    frameA.setIdentity();
    const btTransform& ta = a->body->getWorldTransform();
    if (b) {
        // B's frame is A's pose seen from B, which locks the bodies as they stand now. With B at
        // (2, 0, 0) and A at (5, 0, 0), both unrotated, its origin is (3, 0, 0).
        btTransform frameB = b->body->getWorldTransform().inverse() * ta;
        j.constraint = std::make_unique<btFixedConstraint>(*a->body, *b->body, frameA, frameB);
        // The true turns off collisions between the two joined bodies.
        world->addConstraint(j.constraint.get(), true);
    } else {
        // Without a connected body, A is tied to Bullet's fixed body at the origin, so A's world
        // pose serves as the second frame.
        j.constraint = std::make_unique<btFixedConstraint>(*a->body, btTypedConstraint::getFixedBody(), frameA, ta);
        world->addConstraint(j.constraint.get(), false);
    }
}

// ---------------------------------------------------------------------------------------------
// The step

void PhysicsWorldImpl::IntegrateVelocities(BodyNode& b, float dt) {
    Rigidbody& rb = *b.rb;
    float invMass = 1.0f / rb.mass_;
    Vector3 g = rb.useGravity_ ? gravity : Vector3{};
    // Forces and accelerations act over dt, while impulses and velocity changes act at once. With
    // mass 2 and dt 0.02, a force of 10 adds 0.1 to the velocity and an impulse of 10 adds 5.
    Vector3 v =
        rb.velocity_ + (rb.force_ * invMass + rb.acceleration_ + g) * dt + rb.impulse_ * invMass + rb.velocityChange_;

    const btMatrix3x3& basis = b.body->getWorldTransform().getBasis();
    btVector3 invInertia = b.body->getInvInertiaDiagLocal();
    // The inertia is stored along the body's own axes, so the torque is turned into that frame,
    // scaled there and turned back.
    auto applyInverseInertia = [&](const Vector3& worldTorque) {
        btVector3 local = basis.transpose() * ToBt(worldTorque);
        local *= invInertia;
        return FromBt(basis * local);
    };
    Vector3 w = rb.angularVelocity_ + applyInverseInertia(rb.torque_ * dt + rb.angularImpulse_) +
                rb.angularAcceleration_ * dt + rb.angularVelocityChange_;

    Vector3 lf = FromBt(b.body->getLinearFactor()), af = FromBt(b.body->getAngularFactor());
    v = Vector3::Scale(v, lf);
    w = Vector3::Scale(w, af);
    // Dividing by 1 + drag * dt slows the body without reversing it, however large a positive drag
    // is. Drag 1 at dt 0.02 leaves about 98 percent.
    v *= 1.0f / (1.0f + rb.drag_ * dt);
    w *= 1.0f / (1.0f + rb.angularDrag_ * dt);
    float wm = w.Magnitude();
    // Scaling the whole vector limits the speed of rotation and keeps its axis.
    if (wm > rb.maxAngularVelocity_ && wm > 0) w *= rb.maxAngularVelocity_ / wm;
    // One infinite or NaN velocity could spread through contacts to other bodies, so it is
    // replaced before Bullet sees it.
    if (!v.IsFinite() || !w.IsFinite()) {
        Log::Warning("Physics: " + rb.name() + " reached a non-finite velocity; stopping it.");
        v = {};
        w = {};
    }
    rb.velocity_ = v;
    rb.angularVelocity_ = w;
    b.body->setLinearVelocity(ToBt(v));
    b.body->setAngularVelocity(ToBt(w));
    // CollectContacts reads this after the step to report the speed of impact.
    b.preStepVelocity = v;
}

void PhysicsWorldImpl::WriteBack(BodyNode& b) {
    if (!b.inWorld) return;
    Rigidbody& rb = *b.rb;
    rb.velocity_ = FromBt(b.body->getLinearVelocity());
    rb.angularVelocity_ = FromBt(b.body->getAngularVelocity());
    // A kinematic body is led by its Transform, so only its velocities are copied back.
    if (b.kinematic) return;
    const btTransform& tr = b.body->getWorldTransform();
    Quaternion q = FromBt(tr.getRotation());
    // Undoes the center of mass shift made when the pose was pushed to Bullet.
    Vector3 p = FromBt(tr.getOrigin()) - q * b.centerOfMass;
    Transform& t = rb.transform();
    t.SetPosition(p);
    t.SetRotation(q);
    // Read back instead of storing p and q, because the Transform may return slightly rounded
    // values and SyncBody would take the difference for a move by code.
    b.lastPosition = t.position();
    b.lastRotation = t.rotation();
}

void PhysicsWorldImpl::FixedStep(float dt) {
    if (dt <= 0) return;
    Sync();
    for (auto& node : bodies) {
        BodyNode& b = *node;
        Rigidbody& rb = *b.rb;
        if (b.inWorld && (rb.hasMovePosition_ || rb.hasMoveRotation_)) {
            Transform& t = rb.transform();
            Vector3 p = rb.hasMovePosition_ ? rb.movePosition_ : t.position();
            Quaternion q = rb.hasMoveRotation_ ? rb.moveRotation_ : t.rotation();
            btTransform tr = MakeTransform(p + q * b.centerOfMass, q);
            b.body->setWorldTransform(tr);
            // A kinematic body keeps its previous placement as the start of the sweep, so Bullet
            // derives its velocity and it pushes; a dynamic body simply jumps.
            if (!b.kinematic) b.body->setInterpolationWorldTransform(tr);
            world->updateSingleAabb(b.body.get());
            t.SetPosition(p);
            t.SetRotation(q);
            b.lastPosition = t.position();
            b.lastRotation = t.rotation();
        }
        // A request lasts for one step, even if the body was not in the world to follow it.
        rb.hasMovePosition_ = rb.hasMoveRotation_ = false;
        // A kinematic body is not integrated; its velocity before the step is what Bullet has
        // stored from earlier.
        if (b.inWorld && !b.kinematic)
            IntegrateVelocities(b, dt);
        else
            b.preStepVelocity = b.inWorld ? FromBt(b.body->getLinearVelocity()) : Vector3{};
        // Cleared for kinematic bodies as well, so pushes collected meanwhile do not take effect
        // when the body becomes dynamic.
        rb.force_ = rb.acceleration_ = rb.impulse_ = rb.velocityChange_ = Vector3{};
        rb.torque_ = rb.angularAcceleration_ = rb.angularImpulse_ = rb.angularVelocityChange_ = Vector3{};
    }
    // Zero substeps makes Bullet advance by exactly dt in one step, without its own time
    // accumulator.
    world->stepSimulation(dt, 0, dt);
    // Poses are written back before events go out, so callbacks see the Transforms as the step
    // left them.
    for (auto& b : bodies)
        WriteBack(*b);
    CollectContacts();
    DispatchEvents();
}

} // namespace portolan
