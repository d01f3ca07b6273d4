/*
 * Refuses a purchase without a template and otherwise passes it to the base area, announces that
 * the slots are listed, and turns a touch on an equipped merge slot into an unequip.
 */
#include "game/templates/merge_runner/RunnerMergeAreaController.h"

#include "engine/scene/World.h"
#include "game/templates/merge_runner/RunnerHolderController.h"

namespace game {

bool RunnerMergeAreaController::CreateNewGate(const engine::SceneObject* objectTemplate) {
    if (objectTemplate == nullptr) {
        world().log().error(
            "RunnerMergeAreaController: a buy button handed in no object template; nothing made",
            object().name());
        return false;
    }
    return MergeAreaBase::CreateNewGate(*objectTemplate);
}

void RunnerMergeAreaController::OnHoldersListed() {
    RunnerMergeAreaControllerInstantiated.raise();
}

void RunnerMergeAreaController::OnTouchBeganOnHolder(HolderController& holder) {
    auto* slot = dynamic_cast<RunnerHolderController*>(&holder);
    // A holder of another class fails the cast and a slot without the equipped mark fails the last
    // test; touches on them do nothing here.
    if (slot != nullptr && slot->GetHolderType() == HolderType::mergeArea &&
        slot->GetBaseHolder()) {
        slot->Back2theArea();
    }
}

}  // namespace game
