/*
 * Moves its object along +z each frame, counting the gates each step crosses, until it reaches
 * finishZ, where it logs the total once and later frames do nothing.
 */
#include "app/demo/DemoRunner.h"

#include <algorithm>

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace demo {

void DemoRunner::onFrame() {
    if (finished) {
        return;
    }
    engine::Vec3 p = transform().position();
    float next = std::min(finishZ, p.z + speed * world().time().deltaTime());
    countGates(p.z, next);
    transform().setPosition({p.x, p.y, next});
    if (next >= finishZ) {
        finished = true;
        world().log().info("Demo run finished after " + std::to_string(gatesPassed) + " gates",
                           object().name());
    }
}

void DemoRunner::countGates(float fromZ, float toZ) {
    for (engine::SceneObject* gate : world().findWithTag("Gate")) {
        float z = gate->transform().position().z;
        // Open at the start and closed at the end: with steps 4 to 5 and 5 to 6, a gate at 5
        // counts only in the first.
        if (z > fromZ && z <= toZ) {
            ++gatesPassed;
            world().log().info("Passed " + gate->name(), object().name());
        }
    }
}

}  // namespace demo
