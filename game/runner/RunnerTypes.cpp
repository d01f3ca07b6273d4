/*
 * Adds the component classes behind a runner level to the registry it is given, with one add call
 * per class. The class is passed as a template argument, so its full header is included here. A
 * new runner component therefore needs both its include and its add line. Nothing is kept between
 * calls; the result lives in the registry.
 */
#include "game/runner/RunnerTypes.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/core/RunnerGameController.h"
#include "game/runner/EndGameManager.h"
#include "game/runner/MoneyCollectableController.h"
#include "game/runner/ObstacleController.h"
#include "game/runner/PlayerController.h"
#include "game/runner/Shooter.h"
#include "game/runner/SpeedBands.h"
#include "game/runner/StackableController.h"
#include "game/runner/Throwable.h"
#include "game/runner/ThrowablePoolManager.h"
#include "game/runner/gate/DoubleGateManager.h"
#include "game/runner/gate/LayerGateController2.h"
#include "game/runner/gate/NormalGateController.h"

namespace game {

// Only component types are added, so assets goes unread; [[maybe_unused]] keeps the compiler from
// warning about it.
void registerRunnerTypes(engine::ComponentRegistry& components,
                         [[maybe_unused]] engine::AssetRegistry& assets) {
    components.add<RunnerGameController>();

    // Buff gates.
    components.add<NormalGateController>();
    components.add<LayerGateController2>();
    components.add<DoubleGateManager>();

    // Obstacles, stackables, money pickups and the level end.
    components.add<ObstacleController>();
    components.add<StackableController>();
    components.add<MoneyCollectableController>();
    components.add<EndGameManager>();

    // The player and speed bands.
    components.add<PlayerController>();
    components.add<SpeedBands>();

    // Throws and their pool.
    components.add<Throwable>();
    components.add<ThrowablePoolManager>();
    components.add<Shooter>();
}

}  // namespace game
