/*
 * Returns the mesh of the object's MeshFilter, looking the filter up only while none is
 * remembered, or null without one.
 */
#include "platform/render/mesh_renderer.h"

#include "platform/core/game_object.h"

namespace portolan {

const Mesh* MeshRenderer::GetRenderMesh() const {
    MeshFilter* filter = filter_.Get();
    if (!filter) {
        filter = gameObject().GetComponent<MeshFilter>();
        filter_ = filter;
    }
    return filter ? filter->sharedMesh.get() : nullptr;
}

} // namespace portolan
