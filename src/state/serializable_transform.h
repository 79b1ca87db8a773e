#pragma once
#include "platform/math/vector.h"
#include "platform/services/save_record_io.h"

namespace portolan {

class Transform;

/// A saved pose: local position, Euler angles in degrees and scale.
struct SerializableTransform {
    Vector3 position;
    Vector3 rotation;
    Vector3 scale{1, 1, 1};

    SerializableTransform() = default;
    explicit SerializableTransform(const Vector3& position_) : position(position_) {}
    SerializableTransform(float px, float py, float pz, float rx, float ry, float rz, float sx, float sy, float sz)
        : position(px, py, pz), rotation(rx, ry, rz), scale(sx, sy, sz) {}
    /// The node's local position, local Euler angles and local scale.
    explicit SerializableTransform(const Transform& node);
    bool operator==(const SerializableTransform&) const = default;

    template <class V> void Visit(V& v) {
        // Far beyond the 40000 x 20000 world, yet finite in every product the physics forms.
        v("position", position, save_io::Range{-1e6, 1e6});
        v("rotation", rotation, save_io::Range{-1e6, 1e6});
        v("scale", scale, save_io::Range{-1e4, 1e4});
    }
};

} // namespace portolan
