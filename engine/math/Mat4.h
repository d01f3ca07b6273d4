// Mat4: a column-major 4 x 4 matrix (the layout a shader takes as a uniform): object
// poses, bone palettes, world-space canvases and the camera's projection.
#pragma once

#include <array>

#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

namespace engine {

struct Mat4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // identity

    // Element at `row`, `col`.
    float& at(int row, int col) { return m[static_cast<std::size_t>(col * 4 + row)]; }
    float at(int row, int col) const { return m[static_cast<std::size_t>(col * 4 + row)]; }

    // This matrix applied after `o`.
    Mat4 operator*(const Mat4& o) const {
        Mat4 r;
        for (int row = 0; row < 4; ++row) {
            for (int col = 0; col < 4; ++col) {
                float sum = 0.0f;
                for (int k = 0; k < 4; ++k) {
                    sum += at(row, k) * o.at(k, col);
                }
                r.at(row, col) = sum;
            }
        }
        return r;
    }

    // The point `p` moved by this matrix (w = 1, no perspective divide).
    Vec3 transformPoint(Vec3 p) const {
        return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
                at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
                at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
    }
    // The direction `d` turned and scaled by this matrix (w = 0).
    Vec3 transformVector(Vec3 d) const {
        return {at(0, 0) * d.x + at(0, 1) * d.y + at(0, 2) * d.z,
                at(1, 0) * d.x + at(1, 1) * d.y + at(1, 2) * d.z,
                at(2, 0) * d.x + at(2, 1) * d.y + at(2, 2) * d.z};
    }

    // The inverse of an affine matrix (bottom row 0 0 0 1); a singular one (a zero
    // scale) gives the identity, so a flattened object never poisons what it feeds.
    Mat4 affineInverse() const {
        const float a = at(0, 0), b = at(0, 1), c = at(0, 2);
        const float d = at(1, 0), e = at(1, 1), f = at(1, 2);
        const float g = at(2, 0), h = at(2, 1), i = at(2, 2);
        const float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
        Mat4 r;
        if (det == 0.0f) {
            return r;
        }
        const float k = 1.0f / det;
        r.at(0, 0) = (e * i - f * h) * k;
        r.at(0, 1) = (c * h - b * i) * k;
        r.at(0, 2) = (b * f - c * e) * k;
        r.at(1, 0) = (f * g - d * i) * k;
        r.at(1, 1) = (a * i - c * g) * k;
        r.at(1, 2) = (c * d - a * f) * k;
        r.at(2, 0) = (d * h - e * g) * k;
        r.at(2, 1) = (b * g - a * h) * k;
        r.at(2, 2) = (a * e - b * d) * k;
        const Vec3 t{at(0, 3), at(1, 3), at(2, 3)};
        const Vec3 moved = r.transformVector(t);
        r.at(0, 3) = -moved.x;
        r.at(1, 3) = -moved.y;
        r.at(2, 3) = -moved.z;
        return r;
    }

    // Scale, then rotation, then translation (an object's pose).
    static Mat4 pose(Vec3 position, Quat rotation, Vec3 scale) {
        Mat4 r;
        // Columns are the rotated axes, so the matrix agrees with Quat::rotate exactly.
        Vec3 axes[3] = {rotation.rotate({scale.x, 0, 0}), rotation.rotate({0, scale.y, 0}),
                        rotation.rotate({0, 0, scale.z})};
        for (int col = 0; col < 3; ++col) {
            r.at(0, col) = axes[col].x;
            r.at(1, col) = axes[col].y;
            r.at(2, col) = axes[col].z;
        }
        r.at(0, 3) = position.x;
        r.at(1, 3) = position.y;
        r.at(2, 3) = position.z;
        return r;
    }

    // Maps the rect (x, y, w, h) of the xy plane onto the unit square's image.
    static Mat4 rect(float x, float y, float w, float h) {
        Mat4 r;
        r.at(0, 0) = w;
        r.at(1, 1) = h;
        r.at(0, 3) = x;
        r.at(1, 3) = y;
        return r;
    }

    // Pixels (origin bottom-left) to clip space.
    static Mat4 pixels(float width, float height) {
        Mat4 r;
        r.at(0, 0) = 2.0f / width;
        r.at(1, 1) = 2.0f / height;
        r.at(0, 3) = -1.0f;
        r.at(1, 3) = -1.0f;
        return r;
    }
};

}  // namespace engine
