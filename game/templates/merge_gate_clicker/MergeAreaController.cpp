/*
 * Supplies the gate template for the base class's gate making. Both methods read gateTemplate at
 * the moment of the call and hand it to the MergeAreaBase overload of the same name, or log an
 * error and make nothing when the reference is empty.
 */
#include "game/templates/merge_gate_clicker/MergeAreaController.h"

#include "engine/scene/World.h"

namespace game {

bool MergeAreaController::CreateNewGate() {
    const engine::SceneObject* original = gateTemplate.get();
    if (original == nullptr) {
        world().log().error("MergeAreaController: no gateTemplate is set; no gate was made",
                            object().name());
        return false;
    }
    // The extra argument selects the base overload, which the header's using-declaration keeps
    // from being hidden by this class's own.
    return CreateNewGate(*original);
}

engine::SceneObject* MergeAreaController::InstantiateGate(engine::SceneObject& creationTarget,
                                                          AvailableVersions gateType) {
    const engine::SceneObject* original = gateTemplate.get();
    if (original == nullptr) {
        world().log().error("MergeAreaController: no gateTemplate is set; no gate was made",
                            object().name());
        return nullptr;
    }
    return InstantiateGate(creationTarget, gateType, *original);
}

}  // namespace game
