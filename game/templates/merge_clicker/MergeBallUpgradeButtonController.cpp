/*
 * Fills the shared card's hooks with the merge: CanMerge decides whether the card can be pressed,
 * MergeBalls does the work on the balls, and payment is left to the base class.
 */
#include "game/templates/merge_clicker/MergeBallUpgradeButtonController.h"

#include "game/templates/merge_clicker/MergeClickerGameController.h"

namespace game {

bool MergeBallUpgradeButtonController::CanAct(const MergeClickerGameController& controller) const {
    return controller.CanMerge();
}

void MergeBallUpgradeButtonController::Act(MergeClickerGameController& controller) {
    controller.MergeBalls();
}

const char* MergeBallUpgradeButtonController::RefusalLine() const {
    return "MergeBallUpgradeButtonController: no two balls of one level can merge; nothing was "
           "bought";
}

}  // namespace game
