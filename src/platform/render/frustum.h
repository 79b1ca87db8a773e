/*
 * Gets six planes by adding each of a clip matrix's first three rows to its fourth and subtracting
 * it from it, then scales them to unit normals so that SphereOutside can compare a distance with a
 * radius.
 */
#pragma once
#include "platform/math/matrix4x4.h"
#include "platform/math/vector.h"

namespace portolan {

/// The six planes of a view's clip matrix (inside: dot(n, p) + d >= 0), for culling spheres.
struct Frustum {
    struct Plane {
        Vector3 n;
        float d = 0;
    };
    Plane planes[6];

    static Frustum FromClip(const Matrix4x4& m) {
        auto row = [&](int r) { return Vector4(m.At(r, 0), m.At(r, 1), m.At(r, 2), m.At(r, 3)); };
        auto add = [](const Vector4& a, const Vector4& b, float sign) {
            return Vector4(a.x + sign * b.x, a.y + sign * b.y, a.z + sign * b.z, a.w + sign * b.w);
        };
        const Vector4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
        // Inside means -w <= x <= w, so r3 + r0 is the plane x = -w and r3 - r0 the plane x = w.
        const Vector4 raw[6] = {add(r3, r0, 1),  add(r3, r0, -1), add(r3, r1, 1),
                                add(r3, r1, -1), add(r3, r2, 1),  add(r3, r2, -1)};
        Frustum f;
        for (int i = 0; i < 6; ++i) {
            float len = raw[i].xyz().Magnitude();
            // A plane without a direction is left unscaled, not divided by zero.
            if (len < 1e-12f) len = 1;
            f.planes[i] = {raw[i].xyz() / len, raw[i].w / len};
        }
        return f;
    }
    bool SphereOutside(const Vector3& c, float r) const {
        // A sphere beyond a corner may still pass: that costs a draw but hides nothing.
        for (const Plane& p : planes)
            if (Vector3::Dot(p.n, c) + p.d < -r) return true;
        return false;
    }
};

} // namespace portolan
