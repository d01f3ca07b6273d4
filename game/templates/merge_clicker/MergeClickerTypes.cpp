/*
 * Registers the merge clicker's components with one call per type. MergeClickerCardController is
 * not among them because it is abstract: only the cards built on it can be created. The asset
 * registry is accepted but not used here.
 */
#include "game/templates/merge_clicker/MergeClickerTypes.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/assets/ComponentRegistry.h"
#include "game/templates/merge_clicker/AddBallUpgradeButtonController.h"
#include "game/templates/merge_clicker/BallController.h"
#include "game/templates/merge_clicker/ClickerGamePlayPanel.h"
#include "game/templates/merge_clicker/MergeBallUpgradeButtonController.h"
#include "game/templates/merge_clicker/MergeClickerGameController.h"

namespace game {

void registerMergeClickerTypes(engine::ComponentRegistry& components,
                               [[maybe_unused]] engine::AssetRegistry& assets) {
    components.add<MergeClickerGameController>();
    components.add<BallController>();
    components.add<ClickerGamePlayPanel>();
    components.add<AddBallUpgradeButtonController>();
    components.add<MergeBallUpgradeButtonController>();
}

}  // namespace game
