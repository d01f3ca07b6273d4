// GunLevelController: the level of a loose gun object that can reach the belt
// through the upgrade zone; the belt reads it as the collected gun's damage.
#pragma once

#include "engine/assets/FieldTable.h"
#include "engine/scene/Component.h"

namespace game {

class GunLevelController final : public engine::Component {
    ENGINE_COMPONENT(GunLevelController)

  public:
    int gunLevel = 0;  // the gun's level, its damage on the belt

    // Fields of scene files: gunLevel.
    static void describe(engine::FieldTable<GunLevelController>& f);
};

}  // namespace game
