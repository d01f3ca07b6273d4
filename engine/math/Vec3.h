// Vec3: a 3-component float vector. Axes: x right, y up, z forward (the track runs along +z).
#pragma once

#include <cmath>

namespace engine {

struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    static constexpr Vec3 zero() { return {0, 0, 0}; }     // (0, 0, 0)
    static constexpr Vec3 one() { return {1, 1, 1}; }      // (1, 1, 1)
    static constexpr Vec3 up() { return {0, 1, 0}; }       // +y
    static constexpr Vec3 right() { return {1, 0, 0}; }    // +x
    static constexpr Vec3 forward() { return {0, 0, 1}; }  // +z, down the track

    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3& operator+=(Vec3 o) { return *this = *this + o; }
    constexpr Vec3& operator-=(Vec3 o) { return *this = *this - o; }
    constexpr Vec3& operator*=(float s) { return *this = *this * s; }
    constexpr bool operator==(const Vec3&) const = default;

    // Component-wise product (scales).
    constexpr Vec3 scaled(Vec3 o) const { return {x * o.x, y * o.y, z * o.z}; }
    // Squared length; cheaper than length() for comparisons.
    constexpr float sqrLength() const { return x * x + y * y + z * z; }
    // Euclidean length.
    float length() const { return std::sqrt(sqrLength()); }
    // Unit vector in the same direction, or zero for a (near) zero vector.
    Vec3 normalized() const {
        float len = length();
        return len > 1e-5f ? *this / len : zero();
    }
};

constexpr Vec3 operator*(float s, Vec3 v) {
    return v * s;
}
// Dot product.
constexpr float dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
// Cross product.
constexpr Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
// Linear interpolation without clamping t.
constexpr Vec3 lerp(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * t;
}
// Distance between two points.
inline float distance(Vec3 a, Vec3 b) {
    return (a - b).length();
}

}  // namespace engine
