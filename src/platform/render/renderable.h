#pragma once
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/math/matrix4x4.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace portolan {

/// Base of everything the renderer draws (MeshRenderer, ParticleSystem, LineRenderer, TextMesh).
/// sharedMaterial() is the material as assigned (possibly shared with other renderers); material()
/// gives this renderer its own copy on first call, so changing it affects only this renderer.
class Renderable : public Component {
public:
    ~Renderable() override;

    std::shared_ptr<Material> sharedMaterial() const { return materials_.empty() ? nullptr : materials_[0]; }
    void SetSharedMaterial(std::shared_ptr<Material> material);
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    /// This renderer's own material (first slot), copied from the shared one on first use.
    Material& material();
    /// Own copies of every slot.
    std::vector<std::shared_ptr<Material>>& materials();

    /// Drawn by at least one camera in the last frame.
    bool isVisible() const { return visible_; }
    /// World-space bounding sphere used for culling and sorting.
    Vector3 boundsCenter() const { return boundsCenter_; }
    float boundsRadius() const { return boundsRadius_; }

    /// The mesh to draw this frame (nullptr: nothing) and the matrix that places it.
    virtual const Mesh* GetRenderMesh() const = 0;
    virtual Matrix4x4 GetRenderMatrix() const;
    /// Once per frame before any camera draws: rebuild streamed geometry, refresh bounds.
    virtual void PrepareForRender();
    /// Shader used when no material is assigned.
    virtual const char* DefaultShaderName() const { return "Portolan/Lit"; }

    void OnEnable() override;
    void OnDisable() override;

    /// Every enabled renderer in an active object, in enable order. One disabled while the list is
    /// being walked reads nullptr until the next call.
    static const std::vector<Renderable*>& All();

    // Set by the renderer each frame.
    Matrix4x4 renderMatrix;
    bool visible_ = false;

protected:
    void UpdateBounds(const Mesh* mesh, const Matrix4x4& matrix);
    void UpdateBounds(const BoundingBox& local, const Matrix4x4& matrix);

private:
    std::vector<std::shared_ptr<Material>> materials_;
    std::vector<bool> instanced_;
    Vector3 boundsCenter_;
    float boundsRadius_ = 0;
    int registryIndex_ = -1;
};

} // namespace portolan
