/*
 * Sells a new object into the merge area and keeps the button in step with the money and the free
 * slots. While the button is enabled, three events lead to the inherited CheckAvailability.
 * EnableButton puts the slot condition in front of the inherited behaviour, and Upgrade fills the
 * slot first, handing over to the base class only when that worked.
 */
#include "game/templates/merge_runner/AddObjectButtonController.h"

#include "engine/scene/World.h"
#include "game/core/GameController.h"
#include "game/templates/merge_runner/RunnerMergeAreaController.h"
#include "game/templates/merge_runner/RunnerMergeGateController.h"

namespace game {

namespace {
constexpr engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr engine::Color kGrey{83.0f / 255.0f, 83.0f / 255.0f, 83.0f / 255.0f, 1.0f};
constexpr engine::Color kAffordableCard{0.22f, 0.7f, 0.36f, 0.96f};
constexpr engine::Color kUnaffordableCard{0.16f, 0.18f, 0.24f, 0.92f};
constexpr engine::Color kAffordableTag{0.1f, 0.36f, 0.18f, 0.95f};
constexpr engine::Color kUnaffordableTag{0.08f, 0.09f, 0.13f, 0.95f};
}  // namespace

// Sets the colours afresh on each enable, so other values given to these fields do not outlast a
// disable and enable. The three subscriptions pair with the removals in onDisable; a new one has
// to go in both.
void AddObjectButtonController::onEnable() {
    currentUpgradePrice = 0.0f;
    enabledColor = kWhite;
    disabledColor = kGrey;
    enabledCardColor = kAffordableCard;
    disabledCardColor = kUnaffordableCard;
    enabledTagColor = kAffordableTag;
    disabledTagColor = kUnaffordableTag;
    SetButtonName();
    GameController::OnTotalMoneyChanged.add(this, &AddObjectButtonController::CheckAvailability);
    RunnerMergeAreaController::RunnerMergeAreaControllerInstantiated.add(
        this, &AddObjectButtonController::CheckAvailability);
    RunnerMergeGateController::OnGateObjectPlaced.add(
        this, &AddObjectButtonController::CheckAvailability);
    // Priced at once: a button enabled after the merge area listed its slots
    // would otherwise wait for the next change of the money and, clicked
    // meanwhile, sell an object for nothing.
    CheckAvailability();
}

void AddObjectButtonController::onDisable() {
    UpgradeButtonController::onDisable();
    GameController::OnTotalMoneyChanged.remove(this, &AddObjectButtonController::CheckAvailability);
    RunnerMergeAreaController::RunnerMergeAreaControllerInstantiated.remove(
        this, &AddObjectButtonController::CheckAvailability);
    RunnerMergeGateController::OnGateObjectPlaced.remove(
        this, &AddObjectButtonController::CheckAvailability);
}

void AddObjectButtonController::EnableButton() {
    // A full merge area, or none in the scene, turns the request to enable into a disable,
    // whatever the money allows.
    if (!HasFreeSlot()) {
        DisableButton();
        return;
    }
    UpgradeButtonController::EnableButton();
}

bool AddObjectButtonController::HasFreeSlot() const {
    const RunnerMergeAreaController* area = RunnerMergeAreaController::instance.get();
    return area != nullptr && area->IsMergeAreaEmpty();
}

void AddObjectButtonController::Upgrade() {
    RunnerMergeAreaController* area = RunnerMergeAreaController::instance.get();
    if (area == nullptr) {
        world().log().error(
            "AddObjectButtonController: no RunnerMergeAreaController in the scene to put the "
            "object in",
            object().name());
        return;
    }
    // The object is made before the base Upgrade runs, so a failed placement returns without
    // reaching the payment. Swapping the two would charge for nothing.
    if (!area->CreateNewGate(objectTemplate.get())) {
        world().log().info("AddObjectButtonController: no free merge slot; nothing bought",
                           object().name());
        CheckAvailability();
        return;
    }
    UpgradeButtonController::Upgrade();
}

}  // namespace game
