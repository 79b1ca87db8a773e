/*
 * Stores a transform as sixteen floats and declares the ways to build, combine, apply and invert
 * it. The array is indexed column first while At takes the row first, and Data exposes the same
 * memory flat, with an element at column * 4 + row.
 */
#pragma once
#include "platform/math/quaternion.h"
#include "platform/math/vector.h"

namespace portolan {

/// 4x4 matrix, column-major storage (m[column][row]) as OpenGL expects.
struct Matrix4x4 {
    // Starts as the identity, which the builders rely on when they write only the entries that
    // differ.
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    static Matrix4x4 Identity() { return {}; }
    static Matrix4x4 Translate(const Vector3& t);
    static Matrix4x4 Scale(const Vector3& s);
    static Matrix4x4 Rotate(const Quaternion& q);
    static Matrix4x4 TRS(const Vector3& t, const Quaternion& r, const Vector3& s);
    /// Perspective projection for a left-handed view space (+z forward) into GL clip space.
    static Matrix4x4 Perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane);
    static Matrix4x4 Orthographic(float left, float right, float bottom, float top, float nearPlane, float farPlane);

    float& At(int row, int column) { return m[column][row]; }
    float At(int row, int column) const { return m[column][row]; }
    Matrix4x4 operator*(const Matrix4x4& o) const;
    Vector4 operator*(const Vector4& v) const;
    Vector3 MultiplyPoint(const Vector3& p) const;
    Vector3 MultiplyPoint3x4(const Vector3& p) const;
    Vector3 MultiplyVector(const Vector3& v) const;
    Matrix4x4 Inverse() const;
    Matrix4x4 Transposed() const;
    // Points into this object, so it is valid only as long as the matrix lives.
    const float* Data() const { return &m[0][0]; }
};

} // namespace portolan
