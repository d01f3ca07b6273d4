// Mat4: a column-major 4 x 4 matrix, the layout OpenGL takes as a uniform.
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
