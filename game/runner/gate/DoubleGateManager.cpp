#include "game/runner/gate/DoubleGateManager.h"

#include "engine/core/Log.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/runner/gate/GateController.h"

namespace game {

void DoubleGateManager::onFirstFrame() {
    Gates.clear();
    for (engine::Transform* child : transform().children()) {
        Gates.emplace_back(&child->object());
    }
    gateWalks.reserve(kWalkDepthsKept, Gates.size());
}

void DoubleGateManager::DeactivateGates(engine::SceneObject* chosenGate) {
    // Each sibling reports back here; it is already deactivated by then, so the
    // calls end at once. Copied because a gate's deactivation may reach this list.
    for (const engine::Ref<engine::SceneObject>& entry : gateWalks.take(Gates)) {
        engine::SceneObject* gate = entry.get();
        if (gate == nullptr || gate == chosenGate) {
            continue;
        }
        if (GateController* controller = gate->getComponent<GateController>()) {
            controller->DeactivateGate(false);
        } else {
            world().log().error("DoubleGateManager on '" + object().name() + "': the child '" +
                                    gate->name() + "' has no gate to fold",
                                object().name());
        }
    }
}

}  // namespace game
