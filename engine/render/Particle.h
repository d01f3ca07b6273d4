// Particle: one live particle of a particle effect, as the renderer draws it (a
// camera-facing square of `size` at `position`, tinted `color`).
#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vec3.h"

namespace engine {

struct Particle {
    Vec3 position;           // world position (or local, for effects simulated in local space)
    Vec3 velocity;           // units per second
    float size = 1.0f;       // current side length in world units
    Color color;             // current colour
    float age = 0.0f;        // game seconds since emission
    float lifetime = 1.0f;   // game seconds it lives
    float startSize = 1.0f;  // size at emission
};

}  // namespace engine
