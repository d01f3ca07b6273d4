// ArcadeIdleGameController: the game controller of the arcade idle levels. It
// holds the pace of the carrying (pick-ups, drops, production, the zones' rings)
// and the two carrying sounds, and completes the level once every building has
// all it needs.
//
// Design note. The level ends through CheckBuildings, which the buildings call
// after every finished drop. A level whose buildings need nothing from the start
// would then never end, so the controller also checks on its first frame and
// whenever the gameplay panel comes up (the level can only be completed while it
// shows; that check waits a frame, as the panels are still switching then). It
// registers as the world's one GameController, so the zones and the player reach
// it as GameController::instance.as<ArcadeIdleGameController>(), with no second
// access point to keep in step.
#pragma once

#include <memory>
#include <vector>

#include "engine/assets/FieldTable.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "game/core/AudioEvent.h"
#include "game/core/GameController.h"

namespace game {

class ArcadeIdleGameController final : public GameController {
    ENGINE_COMPONENT(ArcadeIdleGameController)

  public:
    std::vector<engine::Ref<engine::SceneObject>>
        buildingTargets;                // each has a GenerateZoneController
    float resourceCollectTime = 0.25f;  // seconds of a pick-up, a drop, a stack move and a pause
    float resourceCreationTime = 2.0f;  // seconds between two pieces of a collect zone
    float zoneFillSpeed = 360.0f;       // ring degrees a second while the player stands in a zone
    std::shared_ptr<AudioEvent> collectAudio;  // each pick-up
    std::shared_ptr<AudioEvent> dropAudio;     // each drop

    // Fields of scene files: the game controller's, then the ones above.
    static void describe(engine::FieldTable<ArcadeIdleGameController>& f) {
        GameController::describe(f);
        f.field("buildingTargets", &ArcadeIdleGameController::buildingTargets);
        f.field("resourceCollectTime", &ArcadeIdleGameController::resourceCollectTime);
        f.field("resourceCreationTime", &ArcadeIdleGameController::resourceCreationTime);
        f.field("zoneFillSpeed", &ArcadeIdleGameController::zoneFillSpeed);
        f.field("collectAudio", &ArcadeIdleGameController::collectAudio);
        f.field("dropAudio", &ArcadeIdleGameController::dropAudio);
    }

    // False while some building still needs a piece; otherwise completes the level
    // and returns true.
    bool CheckBuildings();
    // Plays `sound` on the controller's audio source, when both are there.
    void PlaySound(const std::shared_ptr<AudioEvent>& sound);

  protected:
    void onCreate() override;
    void onDestroy() override;
    void onFirstFrame() override;
    void onFrame() override;

  private:
    // Notes a check for the next frame: the panel manager is still switching panels.
    void CheckBuildingsOnShow();

    bool checkPending_ = false;
};

}  // namespace game
