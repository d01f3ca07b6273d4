// BuildingGoals: a resource type and an amount, for level designers' notes on
// what a building asks for. The zones keep their needs in their own records
// (NeededResources); nothing in the game reads this asset.
#pragma once

#include <memory>

#include "engine/assets/Asset.h"
#include "engine/assets/FieldTable.h"
#include "game/templates/arcade_idle/ArcadeIdleResources.h"

namespace game {

class BuildingGoals final : public engine::Asset {
    ENGINE_ASSET(BuildingGoals)

  public:
    std::shared_ptr<ArcadeIdleResources> goalResource;  // the type asked for
    int need = 0;                                       // how many pieces

    // Fields of asset files: goalResource, need.
    static void describe(engine::FieldTable<BuildingGoals>& f) {
        f.field("goalResource", &BuildingGoals::goalResource);
        f.field("need", &BuildingGoals::need);
    }
};

}  // namespace game
