#pragma once
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/object.h"
#include "platform/math/vector.h"

namespace portolan {

class Collider;
class Rigidbody;
class Transform;

/// Whether a query sees trigger colliders. UseGlobal follows Physics::queriesHitTriggers().
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

/// One ray hit. `collider` turns false if the collider is destroyed after the query.
struct RaycastHit {
    Ref<Collider> collider;
    Vector3 point;
    /// Surface normal at the hit, facing the ray's origin.
    Vector3 normal;
    float distance = 0;

    Rigidbody* rigidbody() const;
    Transform* transform() const;
};

/// The physics scene's settings and queries: gravity, 32 named layers with a collision matrix,
/// ray casts and sphere overlaps. Queries first bring every collider up to date with its Transform,
/// so an object moved by code this frame is found where it now is.
class Physics {
public:
    static constexpr int LayerCount = 32;
    static constexpr int AllLayers = ~0;
    static constexpr int IgnoreRaycastLayer = 1 << 2;
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
    /// Longest ray a query casts; longer (or infinite) distances are cut to this.
    static constexpr float MaxRayDistance = 1.0e6f;

    /// Default (0, -9.81, 0).
    static Vector3 gravity();
    static void SetGravity(const Vector3& g);
    /// Whether queries with QueryTriggerInteraction::UseGlobal see triggers (default false).
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);

    /// Layer names. Built in: 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water", 5 "UI";
    /// the game names the others at start-up. Names survive Engine::Reset.
    static void SetLayerName(int layer, std::string name);
    /// -1 for an unknown name.
    static int NameToLayer(std::string_view name);
    /// Empty for an unnamed or invalid layer.
    static std::string LayerToName(int layer);
    /// The layer of that name, naming the first free user layer (8 and up) after it when there is
    /// none yet; 0 ("Default", with a log line) when every user layer is taken.
    static int NamedLayer(std::string_view name);
    /// Bit mask of the named layers; unknown names are logged and left out.
    static int GetMask(std::initializer_list<std::string_view> names);

    /// Collision matrix: colliders on layers a and b neither collide nor trigger each other when
    /// ignored. Engine::Reset restores the full matrix, gravity and queriesHitTriggers.
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);

    /// Nearest hit along the ray within maxDistance on the layers of layerMask. The direction need
    /// not be unit length; a zero direction hits nothing.
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = MaxRayDistance, int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = MaxRayDistance,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// Every collider the ray crosses, one hit each (its nearest), nearest first.
    static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                              float maxDistance = MaxRayDistance, int layerMask = DefaultRaycastLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// Colliders touching or inside the sphere, each once.
    static std::vector<Ref<Collider>>
    OverlapSphere(const Vector3& center, float radius, int layerMask = AllLayers,
                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// Whether any collider touches the sphere.
    static bool CheckSphere(const Vector3& center, float radius, int layerMask = AllLayers,
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    /// Pushes Transform changes into the physics scene now (queries and steps do it themselves).
    static void SyncTransforms();
};

} // namespace portolan
