// MergeBallUpgradeButtonController: the merge clicker's card that merges the two oldest
// balls of the lowest level that has two, priced and paid through the shared upgrade
// button.
#pragma once

#include "engine/assets/FieldTable.h"
#include "game/templates/merge_clicker/MergeClickerCardController.h"

namespace game {

class MergeBallUpgradeButtonController final : public MergeClickerCardController {
    ENGINE_COMPONENT(MergeBallUpgradeButtonController)

  public:
    // Fields of scene files: the upgrade button's.
    static void describe(engine::FieldTable<MergeBallUpgradeButtonController>& f) {
        UpgradeButtonController::describe(f);
    }

  protected:
    bool CanAct(const MergeClickerGameController& controller) const override;
    void Act(MergeClickerGameController& controller) override;
    const char* RefusalLine() const override;
};

}  // namespace game
