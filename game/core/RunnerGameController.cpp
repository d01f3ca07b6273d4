#include "game/core/RunnerGameController.h"

#include "game/ui/LevelSliderController.h"

namespace game {

void RunnerGameController::onCreate() {
    GameController::onCreate();
    // A duplicate removes itself; it must not take the runner's access point.
    if (!isDestroyPending()) {
        instance = this;
    }
}

void RunnerGameController::ResetLevelProgress() {
    LevelSliderController::value = 0.0f;
}

}  // namespace game
