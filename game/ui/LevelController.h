// LevelController: opens the level scene of the stored level, one frame after its
// own scene starts, unless that scene is already open. It sits in the first scene
// of the build, so the game starts where the player left off. It requests the
// scene at most once: a StopLoadRoutine before the first frame (a press on the
// menu's disabled controller) is that request.
#pragma once

#include "engine/assets/FieldTable.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

namespace game {

class LevelController : public engine::Component {
    ENGINE_COMPONENT(LevelController)

  public:
    engine::Ref<engine::SceneObject> loadObject;  // the loading screen's object; not used here
    bool isNextSceneLoaded = false;               // the level scene has been requested

    // Fields a scene file may set.
    static void describe(engine::FieldTable<LevelController>& f) {
        f.field("loadObject", &LevelController::loadObject);
    }

    // Requests the level scene at once if the pending routine has not done so yet.
    void StopLoadRoutine();

  protected:
    void onFirstFrame() override;

  private:
    engine::Routine LoadAfterAFrame();
    void RequestLevelScene();

    engine::RoutineHandle loadRoutine_;
};

}  // namespace game
