#pragma once
#include "platform/core/object.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/renderable.h"

namespace portolan {

/// Draws the mesh of the MeshFilter on its object, one material per submesh.
class MeshRenderer final : public Renderable {
public:
    const Mesh* GetRenderMesh() const override;

private:
    mutable Ref<MeshFilter> filter_;
};

} // namespace portolan
