// LevelProgressController: feeds the level progress bar from the run. It sets
// LevelSliderController's shared `maxValue` to the level's length and `value` to
// the distance the runner has covered, both along the track (+z) from the start
// of the runner's path.
//
// Design note. It lives on the gameplay panel's bar, so it writes only while the
// run is on screen: when a level ends the panel hides before the next frame and
// the game controller's emptying of `value` stands. The runner (the first object
// tagged "Player") and the level end (the first EndGameManager) are found once,
// on the first frame they are both there; the level's start is the first point of
// the path the runner's follower rides (the runner's own depth when it has none).
// It writes after each frame, once the runner has moved, so the bar shows it from
// the next frame on.
#pragma once

#include "engine/assets/FieldTable.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

namespace game {

class LevelProgressController final : public engine::Component {
    ENGINE_COMPONENT(LevelProgressController)

  public:
    // No fields: the runner and the level end are found in the scene.
    static void describe(engine::FieldTable<LevelProgressController>&) {}

    // Depth at which the level starts, once found.
    float StartDepth() const { return startDepth; }
    // Depth of the level end, once found.
    float EndDepth() const { return endDepth; }

  protected:
    void onAfterFrame() override;

  private:
    // Finds the runner, the level's start and its end; false while one is missing.
    bool FindTrack();
    // The first active EndGameManager's object in the scene, or null.
    engine::SceneObject* FindLevelEnd() const;
    // Logs `what` once per scene.
    void ReportOnce(const char* what);

    engine::Ref<engine::SceneObject> runner;
    engine::Ref<engine::SceneObject> levelEnd;
    float startDepth = 0.0f;
    float endDepth = 0.0f;
    bool reported = false;
};

}  // namespace game
