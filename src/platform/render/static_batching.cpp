/*
 * Folds unmoving meshes under a root into fewer, larger ones. A walk down the hierarchy groups the
 * eligible renderers by layer, material list and ground square; each group of two or more becomes
 * a new child of the root with one merged mesh, and its source renderers are switched off. New
 * children are added only after the walk has ended, so it does not meet the batches it leads to.
 * The result is a snapshot: moving a source object later does not move its part of the batch.
 */
#include "platform/render/static_batching.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"

namespace portolan {
namespace {

// Nothing on the object can move or change what it draws.
bool OnlyStaticParts(const GameObject& object) {
    // The casts match derived classes too, so every kind of collider passes, while one component
    // of another type disqualifies the object.
    for (const auto& c : object.components()) {
        const Component* part = c.get();
        if (dynamic_cast<const Transform*>(part) || dynamic_cast<const MeshFilter*>(part) ||
            dynamic_cast<const MeshRenderer*>(part) || dynamic_cast<const Collider*>(part))
            continue;
        return false;
    }
    return true;
}

struct Piece {
    MeshRenderer* renderer;
    const Mesh* mesh;
    Matrix4x4 toRoot;
};

using BatchKey = std::tuple<int, std::vector<const Material*>, long, long>;

// An inactive object, or one with any other component, ends the walk for its whole subtree, since
// whatever moves it would carry its children along. If that object is the root, nothing is
// batched. The root's own renderer is not taken in either case.
void Collect(GameObject& object, GameObject& root, const Matrix4x4& rootFromWorld,
             const StaticBatchCellSize& cellSizeOf, std::map<BatchKey, std::vector<Piece>>& batches) {
    if (!object.activeSelf() || !OnlyStaticParts(object)) return;
    auto* renderer = object.GetComponent<MeshRenderer>();
    auto* filter = object.GetComponent<MeshFilter>();
    if (&object != &root && renderer && renderer->enabled() && filter && filter->mesh() &&
        !filter->mesh()->indices.empty() && !renderer->sharedMaterials().empty() && !filter->mesh()->dynamic) {
        const float cellSize = cellSizeOf(object.layer());
        if (cellSize > 0) {
            Piece piece{renderer, filter->mesh().get(), rootFromWorld * object.transform().localToWorldMatrix()};
            std::vector<const Material*> materials;
            for (const auto& m : renderer->sharedMaterials())
                materials.push_back(m.get());
            // The centre of the mesh picks the square, and the whole mesh goes there even if it
            // spans several. With squares of 10, floor puts x = 3 in square 0 and x = -3 in square
            // -1; truncation would put both in 0.
            const Vector3 at = piece.toRoot.MultiplyPoint3x4(piece.mesh->bounds().center);
            batches[{object.layer(), std::move(materials), long(std::floor(at.x / cellSize)),
                     long(std::floor(at.z / cellSize))}]
                .push_back(piece);
        }
    }
    for (Transform* child : object.transform().children())
        Collect(child->gameObject(), root, rootFromWorld, cellSizeOf, batches);
}

// One mesh from the pieces, in the root's space, a submesh per material slot as the pieces have.
std::shared_ptr<Mesh> Merge(const std::vector<Piece>& pieces, int slots) {
    auto mesh = std::make_shared<Mesh>();
    size_t vertexCount = 0, indexCount = 0;
    for (const Piece& p : pieces) {
        vertexCount += p.mesh->vertices.size();
        indexCount += p.mesh->indices.size();
    }
    mesh->vertices.reserve(vertexCount);
    mesh->normals.reserve(vertexCount);
    mesh->uv.reserve(vertexCount);
    mesh->colors.reserve(vertexCount);
    mesh->indices.reserve(indexCount);
    std::vector<uint32_t> firstVertex;
    for (const Piece& p : pieces) {
        const Mesh& m = *p.mesh;
        firstVertex.push_back(uint32_t(mesh->vertices.size()));
        // The inverse transpose keeps normals perpendicular to their surface when the piece is
        // scaled unevenly.
        const Matrix4x4 normalMatrix = p.toRoot.Inverse().Transposed();
        for (size_t v = 0; v < m.vertices.size(); ++v) {
            mesh->vertices.push_back(p.toRoot.MultiplyPoint3x4(m.vertices[v]));
            // Pieces with and without an attribute share one mesh, so gaps are filled with
            // defaults to keep each array as long as vertices.
            mesh->normals.push_back(m.normals.empty() ? Vector3{0, 1, 0}
                                                      : normalMatrix.MultiplyVector(m.normals[v]).Normalized());
            mesh->uv.push_back(m.uv.empty() ? Vector2{} : m.uv[v]);
            mesh->colors.push_back(m.colors.empty() ? Color::White() : m.colors[v]);
        }
    }
    // Going through the pieces once per slot puts all of a slot's indices in one run. A slot that
    // no piece fills still gets an empty submesh, which keeps submesh numbers in step with the
    // materials.
    for (int slot = 0; slot < slots; ++slot) {
        Mesh::SubMesh sub;
        sub.firstIndex = uint32_t(mesh->indices.size());
        for (size_t i = 0; i < pieces.size(); ++i) {
            const Piece& p = pieces[i];
            // As the renderer draws them: submeshes past the last material take the last one.
            for (int s = 0; s < p.mesh->subMeshCount(); ++s) {
                // With two slots and a piece of three submeshes, submesh 0 goes to slot 0, and
                // submeshes 1 and 2 both go to slot 1.
                if (std::min(s, slots - 1) != slot) continue;
                const Mesh::SubMesh part = p.mesh->GetSubMesh(s);
                // A piece's indices count from its own first vertex: after 24 earlier vertices,
                // its index 5 becomes 29.
                const uint32_t base = firstVertex[i];
                for (uint32_t k = 0; k < part.indexCount; ++k)
                    mesh->indices.push_back(base + p.mesh->indices[part.firstIndex + k]);
            }
        }
        sub.indexCount = uint32_t(mesh->indices.size()) - sub.firstIndex;
        mesh->subMeshes.push_back(sub);
    }
    if (slots == 1) mesh->SetSingleSubMesh();
    mesh->RecalculateBounds();
    mesh->MarkChanged();
    return mesh;
}

} // namespace

StaticBatch CombineStaticMeshes(GameObject& root, float cellSize) {
    return CombineStaticMeshes(root, [cellSize](int) { return cellSize; });
}

StaticBatch CombineStaticMeshes(GameObject& root, const StaticBatchCellSize& cellSize) {
    StaticBatch result;
    std::map<BatchKey, std::vector<Piece>> batches;
    Collect(root, root, root.transform().worldToLocalMatrix(), cellSize, batches);
    for (auto& [key, pieces] : batches) {
        // A lone piece draws as well on its own.
        if (pieces.size() < 2) continue;
        // The material list is part of the key, so the first piece speaks for the whole group.
        const auto& materials = pieces.front().renderer->sharedMaterials();
        GameObject* batch = GameObject::Create(kStaticBatchName, &root.transform());
        batch->SetLayer(std::get<0>(key));
        // The merged vertices are in the root's space, so they appear in the right place only
        // while the batch object has no offset of its own from the root.
        batch->AddComponent<MeshFilter>()->SetMesh(Merge(pieces, int(materials.size())));
        batch->AddComponent<MeshRenderer>()->SetSharedMaterials(materials);
        for (const Piece& p : pieces)
            p.renderer->SetEnabled(false);
        result.merged += int(pieces.size());
        ++result.batches;
    }
    return result;
}

} // namespace portolan
