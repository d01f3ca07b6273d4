#include "game/core/RunnerGameController.h"

namespace game {

void RunnerGameController::onCreate() {
    GameController::onCreate();
    // A duplicate removes itself; it must not take the runner's access point.
    if (!isDestroyPending()) {
        instance = this;
    }
}

}  // namespace game
