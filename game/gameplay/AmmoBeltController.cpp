/*
 * Binds the belt's two object lists to the scene-file fields of the same names.
 */
#include "game/gameplay/AmmoBeltController.h"

namespace game {

void AmmoBeltController::describe(engine::FieldTable<AmmoBeltController>& f) {
    f.field("bones", &AmmoBeltController::bones);
    f.field("ammoBeltMeshes", &AmmoBeltController::ammoBeltMeshes);
}

}  // namespace game
