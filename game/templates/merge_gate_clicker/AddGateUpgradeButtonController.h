// AddGateUpgradeButtonController: the button that buys a version-one gate onto
// the merge area's bench, priced like every upgrade.
//
// Design note. It is enabled only when the money covers the price and a bench
// slot is free, and counts again whenever a gate lands (OnGateObjectPlaced), so
// moving a gate off the bench frees the button. A gate dropped on the last free
// slot takes it at once but lands a moment later; a press in that moment finds
// no slot, and then takes no money and makes nothing.
#pragma once

#include "game/ui/UpgradeButtonController.h"

namespace game {

class AddGateUpgradeButtonController final : public UpgradeButtonController {
    ENGINE_COMPONENT(AddGateUpgradeButtonController)

  public:
    // Prices the gate; disabled also while every bench slot is taken.
    void CheckAvailability() override;
    // Makes the gate, then pays for it; neither without a free slot.
    void Upgrade() override;

  protected:
    void onEnable() override;
    void onDisable() override;
    // Counts again once the scene is built: the slots may come after the button.
    void onFirstFrame() override;
};

}  // namespace game
