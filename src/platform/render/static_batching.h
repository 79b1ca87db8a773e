#pragma once
#include <functional>

namespace portolan {

class GameObject;

/// Static meshes merged once at load. Every mesh renderer under a root whose object (and every
/// object between it and the root) carries nothing but its transform, mesh, renderer and
/// colliders is folded, transform and all, into one mesh per render layer, set of materials and
/// square of the ground, drawn by one renderer apiece under the root. The squares keep culling by
/// frustum and by the layers' distances working (a layer the cameras cut off at a distance wants
/// squares small beside it); the originals stay, with their colliders, their renderers turned off.
struct StaticBatch {
    int merged = 0;  ///< renderers folded into batches
    int batches = 0; ///< renderers that draw them
};

/// The name of the objects that draw the batches.
inline constexpr const char* kStaticBatchName = "StaticBatch";

/// The side of a layer's squares in metres; 0 or less leaves the layer as it is.
using StaticBatchCellSize = std::function<float(int layer)>;

StaticBatch CombineStaticMeshes(GameObject& root, const StaticBatchCellSize& cellSize);
/// The same square size for every layer.
StaticBatch CombineStaticMeshes(GameObject& root, float cellSize);

} // namespace portolan
