/*
 * Keeps the list of enabled renderers, hands out shared or private materials, and computes the
 * world-space sphere that culling and sorting read. OnEnable and OnDisable maintain each object's
 * index in one process-wide list, which All() compacts before returning it. A flag per material
 * slot records whether the slot already holds a private copy. PrepareForRender refreshes matrix
 * and sphere together, so it has to run before either is read for a frame.
 */
#include "platform/render/renderable.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"

namespace portolan {
namespace {

// Enable order matters (transparent ties sort by it), so removal leaves a hole and the list is
// compacted in order the next time someone walks it: unloading a big scene stays linear.
struct RenderableRegistry {
    std::vector<Renderable*> all;
    size_t holes = 0;
};

RenderableRegistry& RenderableList() {
    static RenderableRegistry registry;
    return registry;
}

} // namespace

const std::vector<Renderable*>& Renderable::All() {
    auto& r = RenderableList();
    if (r.holes) {
        size_t out = 0;
        for (Renderable* item : r.all)
            if (item) {
                // Compacting moves items down, so the stored index must follow: in [A, null, C], C
                // goes from 2 to 1. With a stale index OnDisable would not find its own entry.
                item->registryIndex_ = int(out);
                r.all[out++] = item;
            }
        r.all.resize(out);
        r.holes = 0;
    }
    return r.all;
}

Renderable::~Renderable() {
    // Virtual dispatch no longer reaches a derived class here, so this class's version is named.
    // Without the call the list would keep a dangling pointer.
    if (registryIndex_ >= 0) Renderable::OnDisable();
}

void Renderable::OnEnable() {
    if (registryIndex_ >= 0) return;
    registryIndex_ = int(RenderableList().all.size());
    RenderableList().all.push_back(this);
}

void Renderable::OnDisable() {
    if (registryIndex_ < 0) return;
    auto& r = RenderableList();
    if (size_t(registryIndex_) < r.all.size() && r.all[size_t(registryIndex_)] == this) {
        r.all[size_t(registryIndex_)] = nullptr;
        ++r.holes;
    }
    registryIndex_ = -1;
    visible_ = false;
}

void Renderable::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (materials_.empty()) {
        materials_.push_back(std::move(material));
        instanced_.push_back(false);
    } else {
        materials_[0] = std::move(material);
        // The new material counts as shared again, so the next material() call clones it instead
        // of editing it in place.
        instanced_[0] = false;
    }
}

void Renderable::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    materials_ = std::move(materials);
    instanced_.assign(materials_.size(), false);
}

Material& Renderable::material() {
    if (materials_.empty()) SetSharedMaterial(nullptr);
    if (!instanced_[0]) {
        materials_[0] = materials_[0] ? materials_[0]->Clone() : Material::Create(DefaultShaderName());
        instanced_[0] = true;
    }
    return *materials_[0];
}

std::vector<std::shared_ptr<Material>>& Renderable::materials() {
    if (materials_.empty()) SetSharedMaterial(nullptr);
    for (size_t i = 0; i < materials_.size(); ++i)
        if (!instanced_[i]) {
            materials_[i] = materials_[i] ? materials_[i]->Clone() : Material::Create(DefaultShaderName());
            instanced_[i] = true;
        }
    return materials_;
}

Matrix4x4 Renderable::GetRenderMatrix() const {
    return transform().localToWorldMatrix();
}

void Renderable::PrepareForRender() {
    renderMatrix = GetRenderMatrix();
    UpdateBounds(GetRenderMesh(), renderMatrix);
}

void Renderable::UpdateBounds(const Mesh* mesh, const Matrix4x4& m) {
    if (!mesh) {
        boundsCenter_ = m.MultiplyPoint3x4(Vector3::Zero());
        boundsRadius_ = 0;
        return;
    }
    UpdateBounds(mesh->bounds(), m);
}

void Renderable::UpdateBounds(const BoundingBox& b, const Matrix4x4& m) {
    boundsCenter_ = m.MultiplyPoint3x4(b.center);
    // Longest basis vector bounds the scale.
    float sx = m.MultiplyVector(Vector3::Right()).Magnitude();
    float sy = m.MultiplyVector(Vector3::Up()).Magnitude();
    float sz = m.MultiplyVector(Vector3::Forward()).Magnitude();
    // The length of the extents reaches the box's corner: extents (1, 2, 2) give 3, and a largest
    // axis scale of 2 makes the radius 6.
    boundsRadius_ = b.extents.Magnitude() * std::max({sx, sy, sz});
}

} // namespace portolan
