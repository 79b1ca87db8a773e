#pragma once
#include <memory>

#include "platform/core/component.h"
#include "platform/render/mesh.h"

namespace portolan {

/// Holds the mesh a MeshRenderer on the same object draws.
class MeshFilter final : public Component {
public:
    std::shared_ptr<Mesh> sharedMesh;
    const std::shared_ptr<Mesh>& mesh() const { return sharedMesh; }
    void SetMesh(std::shared_ptr<Mesh> m) { sharedMesh = std::move(m); }
};

} // namespace portolan
