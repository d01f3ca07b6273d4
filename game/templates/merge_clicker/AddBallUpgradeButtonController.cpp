#include "game/templates/merge_clicker/AddBallUpgradeButtonController.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "game/templates/merge_clicker/MergeClickerGameController.h"

namespace game {

void AddBallUpgradeButtonController::onEnable() {
    UpgradeButtonController::onEnable();
    // The base already listens to the money while enabled (and not at all without
    // an upgrade); a second subscription would only price the card twice.
    if (upgradeVar) {
        MergeClickerGameController::OnUpgradeButtonPressedCompleted.add(
            this, &AddBallUpgradeButtonController::CheckAvailability);
    }
}

void AddBallUpgradeButtonController::onDisable() {
    MergeClickerGameController::OnUpgradeButtonPressedCompleted.remove(
        this, &AddBallUpgradeButtonController::CheckAvailability);
    UpgradeButtonController::onDisable();
}

void AddBallUpgradeButtonController::EnableButton() {
    if (ReadyController() != nullptr) {
        UpgradeButtonController::EnableButton();
    } else {
        DisableButton();
    }
}

void AddBallUpgradeButtonController::Upgrade() {
    MergeClickerGameController* controller = ReadyController();
    if (controller == nullptr) {
        world().log().info(
            "AddBallUpgradeButtonController: no spot is free for a new ball; nothing was bought",
            object().name());
        CheckAvailability();
        return;
    }
    controller->CreateBall(BallLevels::one, 0.0f, 0.0f, 0.0f);
    UpgradeButtonController::Upgrade();
}

MergeClickerGameController* AddBallUpgradeButtonController::ReadyController() const {
    MergeClickerGameController* controller = MergeClickerGameController::instance.get();
    return controller != nullptr && controller->CanAddBall() ? controller : nullptr;
}

}  // namespace game
