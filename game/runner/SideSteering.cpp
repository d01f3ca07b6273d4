/*
 * Turns pointer drag into sideways movement by applying the travel since the previous frame, so
 * pressing never makes the runner jump.
 */
#include "game/runner/SideSteering.h"

namespace game {

void SteerSideways(engine::Transform& runner, const engine::Pointer& pointer, float& mouseStartPos,
                   const ClampVariable* limits) {
    const float x = pointer.position().x;
    if (pointer.pressedThisFrame()) {
        mouseStartPos = x;
        return;
    }
    if (!pointer.held()) {
        return;
    }
    engine::Vec3 local = runner.localPosition();
    local.x += (x - mouseStartPos) / kSteerPixelsPerUnit;
    if (limits != nullptr) {
        if (local.x < limits->MinValue) {
            local.x = limits->MinValue;
        } else if (local.x > limits->MaxValue) {
            local.x = limits->MaxValue;
        }
    }
    runner.setLocalPosition(local);
    // Updated even at a limit, so reversing the drag moves the runner back at once.
    mouseStartPos = x;
}

}  // namespace game
