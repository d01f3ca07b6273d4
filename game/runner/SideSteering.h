// SideSteering: the relative drag that moves a runner sideways on its track. The
// press frame only remembers the finger; while it is held the runner's local X
// follows the finger's travel, 100 pixels to one unit, within the track's limits.
// The gun runner and the merge runner steer this one way.
#pragma once

#include "engine/input/Pointer.h"
#include "engine/scene/Transform.h"
#include "game/core/ClampVariable.h"

namespace game {

// Pixels of finger travel for one unit of sideways movement.
inline constexpr float kSteerPixelsPerUnit = 100.0f;

// One frame of steering: `mouseStartPos` is the finger's X of the previous frame,
// kept by the caller; `limits` may be none (no clamp).
void SteerSideways(engine::Transform& runner, const engine::Pointer& pointer, float& mouseStartPos,
                   const ClampVariable* limits);

}  // namespace game
