// Ray: a half-line from an origin along a unit direction (taps turned into picks).
#pragma once

#include "engine/math/Vec3.h"

namespace engine {

struct Ray {
    Vec3 origin;     // where it starts
    Vec3 direction;  // unit length
    // The point `distance` units along the ray.
    constexpr Vec3 point(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
