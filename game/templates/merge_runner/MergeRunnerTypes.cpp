/*
 * Makes the mode's six component types known to the component registry, so that scene files can
 * use them.
 */
#include "game/templates/merge_runner/MergeRunnerTypes.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/assets/ComponentRegistry.h"
#include "game/templates/merge_runner/AddObjectButtonController.h"
#include "game/templates/merge_runner/MergeRunnerPlayerController.h"
#include "game/templates/merge_runner/RunnerHolderController.h"
#include "game/templates/merge_runner/RunnerMergeAreaController.h"
#include "game/templates/merge_runner/RunnerMergeGameManager.h"
#include "game/templates/merge_runner/RunnerMergeGateController.h"

namespace game {

void registerMergeRunnerTypes(engine::ComponentRegistry& components,
                              engine::AssetRegistry& assets) {
    (void)assets;
    // A new component of this mode needs its own line here as well as its ENGINE_COMPONENT
    // declaration, or scene files that use it have no registered type to refer to.
    components.add<RunnerHolderController>();
    components.add<RunnerMergeAreaController>();
    components.add<RunnerMergeGateController>();
    components.add<RunnerMergeGameManager>();
    components.add<MergeRunnerPlayerController>();
    components.add<AddObjectButtonController>();
}

}  // namespace game
