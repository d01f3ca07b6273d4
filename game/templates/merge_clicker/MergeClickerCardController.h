// MergeClickerCardController: what the merge clicker's two cards share, an upgrade
// button whose purchase comes with an action on the balls (buy one, merge two).
//
// Design note. The card is clickable only when the banked money covers the price
// and the action can be made now; it checks again after every ball made and every
// merge landed. A press that finds the action impossible (one made in the frame the
// last spot filled, or the last pair was taken) takes no money and makes nothing:
// the purchase follows the action, never the other way round.
#pragma once

#include "game/ui/UpgradeButtonController.h"

namespace game {

class MergeClickerGameController;

class MergeClickerCardController : public UpgradeButtonController {
  public:
    // The action, then the purchase; nothing when the action cannot be made.
    void Upgrade() override;

  protected:
    void onEnable() override;
    void onDisable() override;
    // Clickable only when the action can be made too; otherwise shown disabled.
    void EnableButton() override;

    // Whether the card's action can be made on the running controller now.
    virtual bool CanAct(const MergeClickerGameController& controller) const = 0;
    // Makes the card's action.
    virtual void Act(MergeClickerGameController& controller) = 0;
    // The information line of a press that found the action impossible.
    virtual const char* RefusalLine() const = 0;

  private:
    // The running game controller, when it can make the action now.
    MergeClickerGameController* ReadyController() const;
};

}  // namespace game
