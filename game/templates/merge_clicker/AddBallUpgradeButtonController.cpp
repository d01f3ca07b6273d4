/*
 * Fills in the card's hooks: CanAddBall on the game controller decides whether the card can act,
 * Act asks that controller for a level-one ball, and RefusalLine words the refusal.
 */
#include "game/templates/merge_clicker/AddBallUpgradeButtonController.h"

#include "game/templates/merge_clicker/MergeClickerGameController.h"

namespace game {

bool AddBallUpgradeButtonController::CanAct(const MergeClickerGameController& controller) const {
    return controller.CanAddBall();
}

void AddBallUpgradeButtonController::Act(MergeClickerGameController& controller) {
    controller.CreateBall(BallLevels::one, 0.0f, 0.0f, 0.0f);
}

const char* AddBallUpgradeButtonController::RefusalLine() const {
    return "AddBallUpgradeButtonController: no spot is free for a new ball; nothing was bought";
}

}  // namespace game
