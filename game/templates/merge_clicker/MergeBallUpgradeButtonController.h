// MergeBallUpgradeButtonController: the merge clicker's card that merges the two oldest balls of
// the lowest level that has two, priced and paid through the shared upgrade button.
//
// Design note. The card is clickable only when the banked money covers the price
// and two balls of one level from one to four stand on the row; it checks again after every ball
// made and every merge landed. A press that finds the action impossible (one made in the frame the
// last pair was taken) takes no money and makes nothing: the purchase follows the action, never the
// other way round.
#pragma once

#include "engine/assets/FieldTable.h"
#include "game/ui/UpgradeButtonController.h"

namespace game {

class MergeClickerGameController;

class MergeBallUpgradeButtonController final : public UpgradeButtonController {
    ENGINE_COMPONENT(MergeBallUpgradeButtonController)

  public:
    // Fields of scene files: the upgrade button's.
    static void describe(engine::FieldTable<MergeBallUpgradeButtonController>& f) {
        UpgradeButtonController::describe(f);
    }

    // The action, then the purchase; nothing when the action cannot be made.
    void Upgrade() override;

  protected:
    void onEnable() override;
    void onDisable() override;
    // Clickable only when the action can be made too; otherwise shown disabled.
    void EnableButton() override;

  private:
    // The running game controller, when it can make the action now.
    MergeClickerGameController* ReadyController() const;
};

}  // namespace game
