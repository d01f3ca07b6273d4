/*
 * Makes the gun-hand gameplay's component classes known to the engine by handing each class to the
 * component registry as a template argument, one add call per type. One free function does the
 * work and keeps no state of its own, so what it leaves behind lives in the registry the caller
 * passes in. A component class added to this gameplay needs both its header in the include list
 * and an add call in the function.
 */
#include "game/gameplay/GameplayTypes.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/gameplay/AmmoBeltController.h"
#include "game/gameplay/BeltController.h"
#include "game/gameplay/CameraController.h"
#include "game/gameplay/CoinBowlController.h"
#include "game/gameplay/GunGateController.h"
#include "game/gameplay/GunLevelController.h"
#include "game/gameplay/HandGunActivater.h"
#include "game/gameplay/HoldSterController.h"
#include "game/gameplay/StickmanManager.h"
#include "game/gameplay/StubManager.h"
#include "game/gameplay/UpgradeZonEnterController.h"
#include "game/gameplay/UpgradeZoneController.h"
#include "game/gameplay/XpMachineManager.h"
#include "game/gameplay/effects/BandTextureMover.h"
#include "game/gameplay/effects/MaterialInstance.h"
#include "game/gameplay/gates/GlassController.h"
#include "game/gameplay/gates/GlassGateController.h"
#include "game/gameplay/gates/PlasticGateController.h"
#include "game/gameplay/gates/TargetGateController.h"
#include "game/gameplay/gates/WoodGateController.h"

namespace game {

// The asset registry is accepted but not used, and maybe_unused silences the compiler warning for
// that.
void registerGameplayTypes(engine::ComponentRegistry& components,
                           [[maybe_unused]] engine::AssetRegistry& assets) {
    // The hand and the belt.
    components.add<HandGunActivater>();
    components.add<GunLevelController>();
    components.add<BeltController>();
    components.add<HoldSterController>();
    components.add<XpMachineManager>();
    components.add<AmmoBeltController>();

    // Gun gates, the upgrade zone and the camera switch.
    components.add<GunGateController>();
    components.add<UpgradeZoneController>();
    components.add<UpgradeZonEnterController>();
    components.add<CameraController>();

    // Layered damage gates.
    components.add<GlassGateController>();
    // The gates are added as concrete types; GateController, the base that GunGateController
    // extends, gets no call of its own here.
    components.add<PlasticGateController>();
    components.add<TargetGateController>();
    components.add<WoodGateController>();

    // Stickmen.
    components.add<StickmanManager>();

    // Glass panes, coin stubs and coin bowls.
    components.add<GlassController>();
    components.add<StubManager>();
    components.add<CoinBowlController>();

    // Track visuals.
    components.add<BandTextureMover>();
    components.add<MaterialInstance>();
}

}  // namespace game
