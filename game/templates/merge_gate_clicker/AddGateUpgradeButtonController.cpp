/*
 * Sells gates for the bench by adding a test for a free slot to the shared upgrade button's price
 * check. The check runs on the first frame, when the money changes and when a gate lands. A press
 * makes the gate through MergeAreaController and pays through the base only once that has worked;
 * a missing area counts as no room.
 */
#include "game/templates/merge_gate_clicker/AddGateUpgradeButtonController.h"

#include "engine/scene/World.h"
#include "game/core/GameController.h"
#include "game/templates/merge_gate_clicker/MergeAreaController.h"
#include "game/templates/merge_gate_clicker/MergeGateController.h"

namespace game {

void AddGateUpgradeButtonController::onEnable() {
    UpgradeButtonController::onEnable();
    MergeGateController::OnGateObjectPlaced.add(this,
                                                &AddGateUpgradeButtonController::CheckAvailability);
    GameController::OnTotalMoneyChanged.add(this,
                                            &AddGateUpgradeButtonController::CheckAvailability);
}

void AddGateUpgradeButtonController::onDisable() {
    MergeGateController::OnGateObjectPlaced.remove(
        this, &AddGateUpgradeButtonController::CheckAvailability);
    GameController::OnTotalMoneyChanged.remove(this,
                                               &AddGateUpgradeButtonController::CheckAvailability);
    UpgradeButtonController::onDisable();
}

void AddGateUpgradeButtonController::onFirstFrame() {
    CheckAvailability();
}

void AddGateUpgradeButtonController::CheckAvailability() {
    UpgradeButtonController::CheckAvailability();
    const MergeAreaController* area = MergeAreaController::instance.get();
    const bool roomy = area != nullptr && area->IsMergeAreaEmpty();
    // Runs after the base check and can only switch the button off, so free room never enables a
    // gate that the base check refused.
    if (!roomy && button && button->interactable()) {
        DisableButton();
    }
}

void AddGateUpgradeButtonController::Upgrade() {
    // The button's state holds the result of the last check, so a press while it is disabled ends
    // before a gate is made.
    if (!button || !button->interactable()) {
        return;
    }
    MergeAreaController* area = MergeAreaController::instance.get();
    if (area == nullptr || !area->CreateNewGate()) {
        // Pressed as the last bench slot was taken: the gate is not paid for.
        world().log().info("AddGateUpgradeButtonController: no free bench slot; nothing was bought",
                           object().name());
        CheckAvailability();
        return;
    }
    UpgradeButtonController::Upgrade();
}

}  // namespace game
