/*
 * Adds the arcade idle mode's concrete component and asset types to the two registries the caller
 * passes in, and keeps no state of its own.
 */
#include "game/templates/arcade_idle/ArcadeIdleTypes.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/assets/ComponentRegistry.h"
#include "game/templates/arcade_idle/ArcadeIdleGameController.h"
#include "game/templates/arcade_idle/ArcadeIdleResources.h"
#include "game/templates/arcade_idle/BuildingGoals.h"
#include "game/templates/arcade_idle/CollectZoneController.h"
#include "game/templates/arcade_idle/FollowCamera.h"
#include "game/templates/arcade_idle/GenerateZoneController.h"
#include "game/templates/arcade_idle/IdlePlayerController.h"
#include "game/templates/arcade_idle/MaxTextController.h"
#include "game/templates/arcade_idle/ResourceTemplates.h"

namespace game {

void registerArcadeIdleTypes(engine::ComponentRegistry& components, engine::AssetRegistry& assets) {
    components.add<ArcadeIdleGameController>();
    components.add<IdlePlayerController>();
    components.add<MaxTextController>();
    // Both zone types are added by their final classes; their shared base, ZoneController, gets no
    // entry of its own.
    components.add<CollectZoneController>();
    components.add<GenerateZoneController>();
    components.add<ResourceTemplates>();
    components.add<FollowCamera>();

    // Assets go to their own registry, so a new asset type belongs here and not among the
    // components above.
    assets.add<ArcadeIdleResources>();
    assets.add<BuildingGoals>();
}

}  // namespace game
