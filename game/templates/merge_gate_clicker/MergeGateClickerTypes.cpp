/*
 * Adds the mode's component classes to the component registry. Each concrete class needs its own
 * add line here; MergeAreaBase has none, because it takes part only through MergeAreaController.
 */
#include "game/templates/merge_gate_clicker/MergeGateClickerTypes.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/assets/ComponentRegistry.h"
#include "game/templates/merge_gate_clicker/AddGateUpgradeButtonController.h"
#include "game/templates/merge_gate_clicker/HolderController.h"
#include "game/templates/merge_gate_clicker/MergeAreaController.h"
#include "game/templates/merge_gate_clicker/MergeGateController.h"
#include "game/templates/merge_gate_clicker/MergeGateGameController.h"

namespace game {

void registerMergeGateClickerTypes(engine::ComponentRegistry& components,
                                   [[maybe_unused]] engine::AssetRegistry& assets) {
    components.add<MergeGateGameController>();
    components.add<MergeAreaController>();
    components.add<HolderController>();
    // Registers the plain gate only; a class derived from it needs a registration of its own.
    components.add<MergeGateController>();
    components.add<AddGateUpgradeButtonController>();
}

}  // namespace game
