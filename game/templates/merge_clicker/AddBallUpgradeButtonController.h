// AddBallUpgradeButtonController: the merge clicker's card that buys a level-one ball for the first
// free spot, priced and paid through the
// shared upgrade button.
//
// Design note. The card is clickable only when the banked money covers the price
// and a spot is free; it checks again after every ball made and every
// merge landed. A press that finds the action impossible (one made in the frame the last spot
// filled) takes no money and makes nothing: the purchase follows the action, never the other way
// round.
#pragma once

#include "engine/assets/FieldTable.h"
#include "game/ui/UpgradeButtonController.h"

namespace game {

class MergeClickerGameController;

class AddBallUpgradeButtonController final : public UpgradeButtonController {
    ENGINE_COMPONENT(AddBallUpgradeButtonController)

  public:
    // Fields of scene files: the upgrade button's.
    static void describe(engine::FieldTable<AddBallUpgradeButtonController>& f) {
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
