/*
 * Gives the game a static front to the physics scene. Settings read and write fields of the
 * PhysicsWorldImpl that W() returns, and ray and sphere queries are passed on to it. Layer names
 * and the collision matrix are handled here directly, with layer numbers checked before they index
 * an array or shift a bit.
 */
#include "platform/physics/physics.h"

#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_internal.h"
#include "platform/physics/rigidbody.h"

namespace portolan {
namespace {
PhysicsWorldImpl& W() {
    return PhysicsWorldImpl::Get();
}
// The upper bound also protects the 1u << layer shifts, which are undefined from 32 up.
bool ValidLayer(int layer) {
    return layer >= 0 && layer < Physics::LayerCount;
}
} // namespace

Rigidbody* RaycastHit::rigidbody() const {
    // Looked up when called, not when the ray hit, so a Rigidbody enabled or disabled since then
    // changes the answer.
    return collider ? collider->attachedRigidbody() : nullptr;
}
Transform* RaycastHit::transform() const {
    return collider ? &collider->transform() : nullptr;
}

Vector3 Physics::gravity() {
    return W().gravity;
}
void Physics::SetGravity(const Vector3& g) {
    W().gravity = g;
}
bool Physics::queriesHitTriggers() {
    return W().queriesHitTriggers;
}
void Physics::SetQueriesHitTriggers(bool hit) {
    W().queriesHitTriggers = hit;
}

void Physics::SetLayerName(int layer, std::string name) {
    if (!ValidLayer(layer)) {
        Log::Warning("Physics: no layer " + std::to_string(layer) + " to name \"" + name + "\".");
        return;
    }
    W().layerNames[size_t(layer)] = std::move(name);
}

int Physics::NameToLayer(std::string_view name) {
    // Unnamed layers hold an empty string, so an empty name would otherwise match the first of
    // them.
    if (name.empty()) return -1;
    const auto& names = W().layerNames;
    // Names are not forced to be unique; when two layers share one, the lower number wins.
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return int(i);
    return -1;
}

std::string Physics::LayerToName(int layer) {
    return ValidLayer(layer) ? W().layerNames[size_t(layer)] : std::string();
}

int Physics::NamedLayer(std::string_view name) {
    // Looking for an existing name first makes repeated calls return the same layer instead of
    // using up another.
    if (int layer = NameToLayer(name); layer >= 0) return layer;
    auto& names = W().layerNames;
    for (int layer = 8; layer < LayerCount; ++layer)
        if (names[size_t(layer)].empty()) {
            names[size_t(layer)] = std::string(name);
            return layer;
        }
    Log::Error("Physics: no free layer for \"" + std::string(name) + "\"; it stays on Default.");
    // Returning 0 rather than -1 keeps the result usable as a layer number.
    return 0;
}

int Physics::GetMask(std::initializer_list<std::string_view> names) {
    // Unsigned, so that layer 31 can be shifted in without touching a sign bit. Layers 0 and 4
    // give 1 | 16 = 17.
    uint32_t mask = 0;
    for (std::string_view name : names) {
        int layer = NameToLayer(name);
        if (layer < 0)
            Log::Warning("Physics: unknown layer \"" + std::string(name) + "\" left out of a mask.");
        else
            mask |= 1u << layer;
    }
    return int(mask);
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (!ValidLayer(a) || !ValidLayer(b)) {
        Log::Warning("Physics: IgnoreLayerCollision with an invalid layer (" + std::to_string(a) + ", " +
                     std::to_string(b) + ").");
        return;
    }
    auto& m = W().collisionMatrix;
    if (ignore) {
        // Each pair is stored twice, and both rows must change to keep the matrix symmetric:
        // ignoring 8 and 9 clears bit 9 of row 8 and bit 8 of row 9.
        m[size_t(a)] &= ~(1u << b);
        m[size_t(b)] &= ~(1u << a);
    } else {
        m[size_t(a)] |= 1u << b;
        m[size_t(b)] |= 1u << a;
    }
    // Bodies cache the union of their parts' rows.
    for (auto& body : W().bodies)
        body->rebuild = true;
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    // An invalid layer counts as not ignored, in line with IgnoreLayerCollision, which refuses to
    // store one.
    if (!ValidLayer(a) || !ValidLayer(b)) return false;
    return !W().LayersCollide(a, b);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
    return W().Raycast(origin, direction, maxDistance, layerMask, triggers, &hit);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    return W().Raycast(origin, direction, maxDistance, layerMask, triggers, nullptr);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                            int layerMask, QueryTriggerInteraction triggers) {
    return W().RaycastAll(origin, direction, maxDistance, layerMask, triggers);
}

std::vector<Ref<Collider>> Physics::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                                  QueryTriggerInteraction triggers) {
    return W().OverlapSphere(center, radius, layerMask, triggers, false);
}

bool Physics::CheckSphere(const Vector3& center, float radius, int layerMask, QueryTriggerInteraction triggers) {
    // Only whether the list is empty matters here; its contents are thrown away.
    return !W().OverlapSphere(center, radius, layerMask, triggers, true).empty();
}

void Physics::SyncTransforms() {
    W().Sync();
}

} // namespace portolan
