/*
 * Resets the runner's progress through a static value, needing no slider reference.
 */
#include "game/core/RunnerGameController.h"

#include "game/ui/LevelSliderController.h"

namespace game {

void RunnerGameController::ResetLevelProgress() {
    LevelSliderController::value = 0.0f;
}

}  // namespace game
