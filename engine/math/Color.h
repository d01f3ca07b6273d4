// Color: a linear RGBA colour with components in [0, 1] (text meshes, panels, tints).
#pragma once

namespace engine {

struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color white() { return {1, 1, 1, 1}; }  // opaque white
    static constexpr Color black() { return {0, 0, 0, 1}; }  // opaque black
    static constexpr Color clear() { return {0, 0, 0, 0}; }  // fully transparent
    constexpr bool operator==(const Color&) const = default;
};

}  // namespace engine
