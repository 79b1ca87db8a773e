/*
 * Checks triangle data, copies it into flat arrays that Bullet can read, and builds one search
 * tree over them. BuildShape then makes either a convex hull from the vertices or a thin scaled
 * wrapper round the shared tree, so a new scale does not cost a new tree. Refused input clears the
 * mesh, and BuildShape returns null until a good one is set.
 */
#include "platform/physics/mesh_collider.h"

#include <cmath>

#include "platform/core/log.h"
#include "platform/physics/physics_internal.h"

namespace portolan {

/// The mesh in Bullet's form, shared by every shape built from it (scaled copies refer to it).
struct MeshCollider::MeshData {
    std::vector<float> vertices; // x, y, z per vertex
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> array;
    // Declared last so that it is destroyed first, before the array and vectors it reads through.
    std::unique_ptr<btBvhTriangleMeshShape> bvh;
};

bool MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<uint32_t> indices) {
    auto fail = [&](const std::string& why) {
        Log::Error("MeshCollider on " + name() + ": " + why + "; the collider has no shape.");
        mesh_.reset();
        MarkShapeDirty();
        return false;
    };
    if (indices.empty() || indices.size() % 3 != 0) return fail("the index count must be a positive multiple of 3");
    // The cap keeps the vertex count and every accepted index within the int that Bullet uses.
    if (vertices.size() > size_t(1) << 30) return fail("too many vertices");
    for (uint32_t i : indices)
        if (i >= vertices.size()) return fail("index " + std::to_string(i) + " is out of range");
    auto data = std::make_shared<MeshData>();
    data->vertices.reserve(vertices.size() * 3);
    for (const Vector3& v : vertices) {
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) return fail("a vertex is not finite");
        data->vertices.insert(data->vertices.end(), {v.x, v.y, v.z});
    }
    data->indices.assign(indices.begin(), indices.end());
    btIndexedMesh part;
    part.m_numTriangles = int(data->indices.size() / 3);
    // Bullet keeps these raw pointers and copies nothing, so both vectors must be filled by now
    // and never resized afterwards.
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(data->indices.data());
    part.m_triangleIndexStride = 3 * sizeof(int);
    part.m_numVertices = int(vertices.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(data->vertices.data());
    part.m_vertexStride = 3 * sizeof(float);
    part.m_indexType = PHY_INTEGER;
    part.m_vertexType = PHY_FLOAT;
    data->array = std::make_unique<btTriangleIndexVertexArray>();
    data->array->addIndexedMesh(part, PHY_INTEGER);
    data->bvh = std::make_unique<btBvhTriangleMeshShape>(data->array.get(), true);
    // Swapping in a fresh MeshData leaves the old one unchanged for shapes that still hold it
    // through keepAlive.
    mesh_ = std::move(data);
    MarkShapeDirty();
    return true;
}

int MeshCollider::vertexCount() const {
    return mesh_ ? int(mesh_->vertices.size() / 3) : 0;
}
int MeshCollider::triangleCount() const {
    return mesh_ ? int(mesh_->indices.size() / 3) : 0;
}

void MeshCollider::SetConvex(bool convex) {
    if (convex == convex_) return;
    convex_ = convex;
    MarkShapeDirty();
}

std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(const Vector3& scale,
                                                           std::shared_ptr<const void>& keepAlive) const {
    if (!mesh_) return nullptr;
    keepAlive = mesh_;
    if (convex_) {
        auto hull = std::make_unique<btConvexHullShape>(mesh_->vertices.data(), vertexCount(), int(3 * sizeof(float)));
        // Reduces the points to those on the hull, so that collision tests have fewer to search.
        hull->optimizeConvexHull();
        hull->setLocalScaling(ToBt(scale));
        return hull;
    }
    // The wrapper holds a plain pointer to the tree; keepAlive is what keeps the tree in memory.
    return std::make_unique<btScaledBvhTriangleMeshShape>(mesh_->bvh.get(), ToBt(scale));
}

} // namespace portolan
