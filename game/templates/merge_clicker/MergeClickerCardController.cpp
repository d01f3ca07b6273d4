/*
 * Adds a second condition to an upgrade button: besides the price, the action on the balls must be
 * possible. Enabling the button and pressing it both go through ReadyController, which returns
 * null without a running controller or when CanAct says no. The game controller's event runs the
 * availability check again, since balls and spots can change without the money changing.
 */
#include "game/templates/merge_clicker/MergeClickerCardController.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "game/templates/merge_clicker/MergeClickerGameController.h"

namespace game {

void MergeClickerCardController::onEnable() {
    UpgradeButtonController::onEnable();
    // The base already listens to the money while enabled (and not at all without
    // an upgrade); a second subscription would only price the card twice.
    if (upgradeVar) {
        MergeClickerGameController::OnUpgradeButtonPressedCompleted.add(
            this, &MergeClickerCardController::CheckAvailability);
    }
}

void MergeClickerCardController::onDisable() {
    MergeClickerGameController::OnUpgradeButtonPressedCompleted.remove(
        this, &MergeClickerCardController::CheckAvailability);
    UpgradeButtonController::onDisable();
}

void MergeClickerCardController::EnableButton() {
    if (ReadyController() != nullptr) {
        UpgradeButtonController::EnableButton();
    } else {
        DisableButton();
    }
}

void MergeClickerCardController::Upgrade() {
    MergeClickerGameController* controller = ReadyController();
    if (controller == nullptr) {
        world().log().info(RefusalLine(), object().name());
        CheckAvailability();
        return;
    }
    // A merge only starts its flight here, so its price is paid half a second before the merged
    // ball exists.
    Act(*controller);
    UpgradeButtonController::Upgrade();
}

MergeClickerGameController* MergeClickerCardController::ReadyController() const {
    MergeClickerGameController* controller = MergeClickerGameController::instance.get();
    return controller != nullptr && CanAct(*controller) ? controller : nullptr;
}

}  // namespace game
