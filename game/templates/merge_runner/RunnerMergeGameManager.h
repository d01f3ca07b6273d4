// RunnerMergeGameManager: the merge runner level's manager. It holds the two
// object templates (recreating stored objects from them), the equipped slot of
// each object type, the grid of lights over the merge-area slots, and starts
// the run.
//
// Design note. The merge screen and the run share one level scene. The merge
// screen's camera carries no "MainCamera" tag; the run camera (playerCam) does
// and starts hidden, so the main camera is the merge camera until the run
// starts and the run camera from then on. Starting the run also hides the merge
// screen's controls (mergeControls: the buy buttons and the run button), and
// from then on the merge area takes no touches, so steering drags lift nothing.
// The start button is wired in code on creation (buttons raise their click to
// handlers added in code).
#pragma once

#include "engine/assets/FieldTable.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "game/core/Singleton.h"

namespace game {

class RunnerMergeGameManager final : public Singleton<RunnerMergeGameManager> {
    ENGINE_COMPONENT(RunnerMergeGameManager)

  public:
    // ==== Fields ====
    engine::Ref<engine::SceneObject> ObjectType2;  // template of the second object type
    engine::Ref<engine::SceneObject> ObjectType1;  // template of the first object type
    engine::Ref<engine::SceneObject> Grid;  // its children light the merge-area slots, in order
    engine::Ref<engine::SceneObject> currentObjectType1;  // equipped slot of the first type
    engine::Ref<engine::SceneObject> currentObjectType2;  // equipped slot of the second type
    bool slideActive = false;                             // the run has been started
    engine::Ref<engine::SceneObject> playerCam;           // the run camera, shown at the start
    engine::Ref<engine::Button> startButton;              // its click starts the run
    engine::Ref<engine::SceneObject> mergeControls;       // hidden when the run starts

    // Fields of scene files: the templates, Grid, playerCam, startButton, mergeControls.
    static void describe(engine::FieldTable<RunnerMergeGameManager>& f) {
        f.field("ObjectType2", &RunnerMergeGameManager::ObjectType2);
        f.field("ObjectType1", &RunnerMergeGameManager::ObjectType1);
        f.field("Grid", &RunnerMergeGameManager::Grid);
        f.field("playerCam", &RunnerMergeGameManager::playerCam);
        f.field("startButton", &RunnerMergeGameManager::startButton);
        f.field("mergeControls", &RunnerMergeGameManager::mergeControls);
    }

    // A new object of the type named `objectName` ("ObjectType1" or "ObjectType2")
    // at level `objectLevel` (1 to 6) at `gatePosition`; null, with a log line,
    // for another name, a level out of range or a missing template.
    engine::SceneObject* CreatedObject(std::string_view objectName, int objectLevel,
                                       engine::Vec3 gatePosition);
    // Starts the run: slideActive, the run camera shown, the merge controls hidden.
    void StartGameButton();
    // Shows the grid light of slot number `slotNumber` (1 = the first light) or
    // hides it; a number without a light is logged, naming `slotName`.
    void SetSlotLight(int slotNumber, bool on, const std::string& slotName);

  protected:
    void onCreate() override;
    void onDestroy() override;
};

}  // namespace game
