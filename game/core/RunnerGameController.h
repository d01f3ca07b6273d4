// RunnerGameController: the game controller of the runner's level scenes. It adds
// the money pickup's sound and empties the level progress bar when a level ends.
// It registers as the world's one GameController (Singleton<GameController>), so
// GameController::instance finds it, and GameController::instance
// .as<RunnerGameController>() finds it as itself: there is no second access point
// to keep in step.
#pragma once

#include <memory>

#include "engine/assets/FieldTable.h"
#include "engine/scene/Ref.h"
#include "game/core/AudioEvent.h"
#include "game/core/GameController.h"

namespace game {

class RunnerGameController final : public GameController {
    ENGINE_COMPONENT(RunnerGameController)

  public:
    std::shared_ptr<AudioEvent> collectableSound;  // played by a money pickup
    std::shared_ptr<AudioEvent> obstacleSound;     // kept for the obstacles; not played

    // Fields of scene files: the game controller's, then the two sounds.
    static void describe(engine::FieldTable<RunnerGameController>& f) {
        GameController::describe(f);
        f.field("collectableSound", &RunnerGameController::collectableSound);
        f.field("obstacleSound", &RunnerGameController::obstacleSound);
    }

  protected:
    // Empties the level progress bar (LevelSliderController::value).
    void ResetLevelProgress() override;
};

}  // namespace game
