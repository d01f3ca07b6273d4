/*
 * Runs the base hit step alone, so a pane's damage moves the bar without any cover effect.
 */
#include "game/gameplay/gates/GlassGateController.h"

namespace game {

void GlassGateController::LayerGateGetDamage(float amount) {
    LayerGateController::LayerGateGetDamage(amount);
}

}  // namespace game
