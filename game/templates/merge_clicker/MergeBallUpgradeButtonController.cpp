#include "game/templates/merge_clicker/MergeBallUpgradeButtonController.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "game/templates/merge_clicker/MergeClickerGameController.h"

namespace game {

void MergeBallUpgradeButtonController::onEnable() {
    UpgradeButtonController::onEnable();
    // The base already listens to the money while enabled (and not at all without
    // an upgrade); a second subscription would only price the card twice.
    if (upgradeVar) {
        MergeClickerGameController::OnUpgradeButtonPressedCompleted.add(
            this, &MergeBallUpgradeButtonController::CheckAvailability);
    }
}

void MergeBallUpgradeButtonController::onDisable() {
    MergeClickerGameController::OnUpgradeButtonPressedCompleted.remove(
        this, &MergeBallUpgradeButtonController::CheckAvailability);
    UpgradeButtonController::onDisable();
}

void MergeBallUpgradeButtonController::EnableButton() {
    if (ReadyController() != nullptr) {
        UpgradeButtonController::EnableButton();
    } else {
        DisableButton();
    }
}

void MergeBallUpgradeButtonController::Upgrade() {
    MergeClickerGameController* controller = ReadyController();
    if (controller == nullptr) {
        world().log().info(
            "MergeBallUpgradeButtonController: no two balls of one level can merge; nothing was "
            "bought",
            object().name());
        CheckAvailability();
        return;
    }
    controller->MergeBalls();
    UpgradeButtonController::Upgrade();
}

MergeClickerGameController* MergeBallUpgradeButtonController::ReadyController() const {
    MergeClickerGameController* controller = MergeClickerGameController::instance.get();
    return controller != nullptr && controller->CanMerge() ? controller : nullptr;
}

}  // namespace game
