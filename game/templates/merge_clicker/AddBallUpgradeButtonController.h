// AddBallUpgradeButtonController: the merge clicker's card that buys a level-one ball
// for the first free spot, priced and paid through the shared upgrade button.
#pragma once

#include "engine/assets/FieldTable.h"
#include "game/templates/merge_clicker/MergeClickerCardController.h"

namespace game {

class AddBallUpgradeButtonController final : public MergeClickerCardController {
    ENGINE_COMPONENT(AddBallUpgradeButtonController)

  public:
    // Fields of scene files: the upgrade button's.
    static void describe(engine::FieldTable<AddBallUpgradeButtonController>& f) {
        UpgradeButtonController::describe(f);
    }

  protected:
    bool CanAct(const MergeClickerGameController& controller) const override;
    void Act(MergeClickerGameController& controller) override;
    const char* RefusalLine() const override;
};

}  // namespace game
