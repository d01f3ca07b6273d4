/*
 * Binds the scene field gunLevel to the member of that name.
 */
#include "game/gameplay/GunLevelController.h"

namespace game {

void GunLevelController::describe(engine::FieldTable<GunLevelController>& f) {
    f.field("gunLevel", &GunLevelController::gunLevel);
}

}  // namespace game
