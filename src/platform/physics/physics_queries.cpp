// Ray casts and sphere overlaps against the physics scene, filtered by layer and trigger.
#include <algorithm>
#include <cmath>

#include "platform/physics/collider.h"
#include "platform/physics/physics_internal.h"

namespace portolan {
namespace {

/// Layer and trigger filter shared by the query callbacks.
struct QueryFilter {
    const PhysicsWorldImpl& world;
    uint32_t mask;
    bool triggers;

    // A coarse test before any shape is examined. A body passes if one of its parts is on a wanted
    // layer; the part that was really hit is checked later by Passes.
    bool ObjectPasses(const btCollisionObject* o) const {
        if (o->getUserIndex() == ProxyBody)
            return (static_cast<const BodyNode*>(o->getUserPointer())->layerBits & mask) != 0;
        if (o->getUserIndex() == ProxyCollider) return Passes(static_cast<const ColliderNode*>(o->getUserPointer()));
        return false;
    }
    // Mask 5 selects layers 0 and 2: 5 >> 2 leaves bit 0 set, while 5 >> 1 is 2 and fails. A new
    // node has layer -1, which cannot be used as a shift, so Sync must have run before a query
    // gets here.
    bool Passes(const ColliderNode* c) const { return c && ((mask >> c->layer) & 1u) && (triggers || !c->trigger); }
};

int ChildIndexOf(const btCollisionWorld::LocalRayResult& r) {
    // Compound parts report part -1 and their child index; a mesh reports its own part and triangle.
    if (r.m_localShapeInfo && r.m_localShapeInfo->m_shapePart == -1) return r.m_localShapeInfo->m_triangleIndex;
    // ResolvePart takes -1 as an unknown part and, for a body, falls back to a concave part or
    // else the first one.
    return -1;
}

// Finds the nearest accepted hit and remembers its collider, which Bullet's own result does not
// know for parts of a compound.
struct ClosestCallback : btCollisionWorld::ClosestRayResultCallback {
    ClosestCallback(const btVector3& from, const btVector3& to, QueryFilter f)
        : ClosestRayResultCallback(from, to), filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.ObjectPasses(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        ColliderNode* c = filter.world.ResolvePart(r.m_collisionObject, ChildIndexOf(r));
        // Returning the fraction unchanged leaves the ray at its present length, so a rejected
        // collider does not hide an accepted one behind it.
        if (!filter.Passes(c)) return m_closestHitFraction;
        // Bullet reports hits no farther than the closest so far, so the last node stored belongs
        // to the nearest hit.
        node = c;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    QueryFilter filter;
    ColliderNode* node = nullptr;
};

struct AllCallback : btCollisionWorld::RayResultCallback {
    explicit AllCallback(QueryFilter f) : filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.ObjectPasses(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        ColliderNode* c = filter.world.ResolvePart(r.m_collisionObject, ChildIndexOf(r));
        if (!filter.Passes(c)) return m_closestHitFraction;
        // Bullet may give the normal in the object's own frame; the object's rotation then turns
        // it into world space.
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // A collider is listed once with its nearest hit, although a mesh may report several
        // triangles along the ray.
        auto it = std::find_if(hits.begin(), hits.end(), [&](const Hit& h) { return h.node == c; });
        if (it == hits.end())
            hits.push_back({c, r.m_hitFraction, n});
        else if (r.m_hitFraction < it->fraction)
            *it = {c, r.m_hitFraction, n};
        m_collisionObject = r.m_collisionObject;
        return m_closestHitFraction; // keep going: every hit counts
    }
    struct Hit {
        ColliderNode* node;
        float fraction;
        btVector3 normal;
    };
    QueryFilter filter;
    std::vector<Hit> hits;
};

// Collects the colliders that the probe sphere overlaps, one entry per collider however many
// contact points Bullet reports.
struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    OverlapCallback(QueryFilter f, const btCollisionObject* p, bool first) : filter(f), probe(p), firstOnly(first) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        // One result is enough for a yes or no query, so the remaining objects are skipped. A body
        // already being tested can still add several of its parts.
        if (firstOnly && !found.empty()) return false;
        return filter.ObjectPasses(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        // Bullet also reports points that are merely near; a positive distance means there is
        // still a gap.
        if (cp.getDistance() > 0) return 0;
        const btCollisionObjectWrapper* other = w0->getCollisionObject() == probe ? w1 : w0;
        // The wrapper right under the top one names the compound part, whatever lies below it.
        const btCollisionObjectWrapper* top = other;
        const btCollisionObjectWrapper* child = nullptr;
        // For child 1 of a compound the walk ends with top at the body and child at index 1. A
        // plain object has no parent, so child stays null and -1 is passed.
        while (top->m_parent) {
            child = top;
            top = top->m_parent;
        }
        ColliderNode* c = filter.world.ResolvePart(top->getCollisionObject(), child ? child->m_index : -1);
        if (filter.Passes(c) && std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
        return 0;
    }
    QueryFilter filter;
    const btCollisionObject* probe;
    bool firstOnly;
    std::vector<ColliderNode*> found;
};

// Returns false for a ray that cannot hit anything; otherwise fills the unit direction and length.
bool PrepareRay(const Vector3& origin, const Vector3& direction, float& maxDistance, Vector3& unit) {
    // An infinite distance is accepted and cut to MaxRayDistance below, whereas NaN is refused.
    // The distance is changed in place because callers multiply hit fractions by the shortened
    // value.
    if (!origin.IsFinite() || !direction.IsFinite() || std::isnan(maxDistance) || maxDistance <= 0) return false;
    float length = direction.Magnitude();
    // A direction this short cannot be normalized without dividing by almost zero.
    if (length < 1e-12f) return false;
    unit = direction / length;
    maxDistance = std::min(maxDistance, Physics::MaxRayDistance);
    return true;
}

} // namespace

bool PhysicsWorldImpl::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                               QueryTriggerInteraction triggers, RaycastHit* hit) {
    Vector3 unit;
    if (!PrepareRay(origin, direction, maxDistance, unit)) return false;
    // Transforms may have changed since the last step, so Bullet is brought up to date before the
    // ray is cast.
    Sync();
    btVector3 from = ToBt(origin), to = ToBt(origin + unit * maxDistance);
    ClosestCallback cb(from, to, {*this, uint32_t(layerMask), SeesTriggers(triggers)});
    world->rayTest(from, to, cb);
    if (!cb.hasHit() || !cb.node) return false;
    // Callers that only need a yes or no may pass null.
    if (hit) {
        hit->collider = cb.node->collider;
        // The fraction is relative to the shortened ray: 0.25 of a 40 unit ray is a distance of
        // 10.
        hit->distance = cb.m_closestHitFraction * maxDistance;
        hit->point = origin + unit * hit->distance;
        hit->normal = FromBt(cb.m_hitNormalWorld).Normalized();
    }
    return true;
}

std::vector<RaycastHit> PhysicsWorldImpl::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                                     int layerMask, QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> result;
    Vector3 unit;
    if (!PrepareRay(origin, direction, maxDistance, unit)) return result;
    Sync();
    btVector3 from = ToBt(origin), to = ToBt(origin + unit * maxDistance);
    AllCallback cb({*this, uint32_t(layerMask), SeesTriggers(triggers)});
    world->rayTest(from, to, cb);
    // Bullet visits objects in broadphase order, so the hits are sorted here to come out nearest
    // first.
    std::sort(cb.hits.begin(), cb.hits.end(), [](const auto& a, const auto& b) { return a.fraction < b.fraction; });
    for (const auto& h : cb.hits) {
        RaycastHit hit;
        hit.collider = h.node->collider;
        hit.distance = h.fraction * maxDistance;
        hit.point = origin + unit * hit.distance;
        hit.normal = FromBt(h.normal).Normalized();
        result.push_back(hit);
    }
    return result;
}

std::vector<Ref<Collider>> PhysicsWorldImpl::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                                           QueryTriggerInteraction triggers, bool firstOnly) {
    std::vector<Ref<Collider>> result;
    if (!center.IsFinite() || !std::isfinite(radius) || radius < 0) return result;
    Sync();
    // A radius of zero is allowed and acts as a point query with a tiny sphere.
    btSphereShape sphere(std::max(radius, 1e-4f));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    btTransform tr;
    tr.setIdentity();
    tr.setOrigin(ToBt(center));
    probe.setWorldTransform(tr);
    OverlapCallback cb({*this, uint32_t(layerMask), SeesTriggers(triggers)}, &probe, firstOnly);
    // The probe is never added to the world. Bullet tests it against the objects near its bounds
    // and leaves the choice to needsCollision, so the layer matrix plays no part here.
    world->contactTest(&probe, cb);
    for (ColliderNode* c : cb.found)
        result.emplace_back(c->collider);
    return result;
}

} // namespace portolan
