// lerp(Color, Color, t): colour blending for particle fades and procedural textures.
#pragma once

#include "engine/math/Color.h"

namespace engine {

// Component-wise blend from `a` (t = 0) to `b` (t = 1), t not clamped.
constexpr Color lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

}  // namespace engine
