// RunnerGameController: the game controller of the runner's level scenes. It adds
// the money pickup's sound, empties the level progress bar when a level ends, and
// a second static access point, so that Singleton<GameController>::instance and
// RunnerGameController::instance name the same component.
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
    // The registered runner controller; empty until one is created.
    static inline engine::Ref<RunnerGameController> instance;

    std::shared_ptr<AudioEvent> collectableSound;  // played by a money pickup
    std::shared_ptr<AudioEvent> obstacleSound;     // kept for the obstacles; not played

    // Fields of scene files: the game controller's, then the two sounds.
    static void describe(engine::FieldTable<RunnerGameController>& f) {
        GameController::describe(f);
        f.field("collectableSound", &RunnerGameController::collectableSound);
        f.field("obstacleSound", &RunnerGameController::obstacleSound);
    }

  protected:
    void onCreate() override;
    // Empties the level progress bar (LevelSliderController::value).
    void ResetLevelProgress() override;
};

}  // namespace game
