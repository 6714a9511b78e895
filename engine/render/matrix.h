#pragma once
// 4x4 matrices for cameras and drawing, column-major (the layout GL takes as is).
// The world is left-handed like the transforms: +x right, +y up, +z forward.
#include "engine/core/math.h"

namespace engine {

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
};

struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }

    static Mat4 identity() { return {}; }
    // Translation, rotation and scale, applied scale first.
    static Mat4 trs(Vec3 position, Quat rotation, Vec3 scale);
    // The inverse of a camera's placement (no scale).
    static Mat4 view(Vec3 position, Quat rotation);
    // Perspective for a camera looking along +z, into GL's clip space (depth -1..1).
    static Mat4 perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane);
    static Mat4 orthographic(float halfHeight, float aspect, float nearPlane, float farPlane);

    Mat4 operator*(const Mat4& o) const;
    Vec4 operator*(Vec4 v) const;
    Vec3 transformPoint(Vec3 p) const;  // with the divide by w
};

}  // namespace engine
