// MergeRunnerPlayerController: the merge runner's runner. It rides the spline
// follower on its parent once the game manager's run has started (slideActive)
// and the gameplay panel shows, is steered sideways by dragging one finger,
// collects money and ends the game on the first obstacle.
//
// Design note. Steering is a relative drag, as the gun runner's: the press frame
// only records the pointer's x, each held frame adds the x change / 100 (100
// pixels = one unit) to the local x, clamped to platformLimits. The first
// obstacle stops the follower and the "Run" bool, calls the obstacle's
// PlayerCrashed and the game controller's GameOver; the crash is kept
// (isCrashed) so a second obstacle touched in the same step, or the drag after
// the crash, changes nothing more. ResetCharacterSkin is where a change of the
// equipped objects reaches the runner; this mode's runner looks the same with
// any equipment.
#pragma once

#include <memory>

#include "engine/animation/Animator.h"
#include "engine/assets/FieldTable.h"
#include "engine/math/Vec2.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/spline/SplineFollower.h"
#include "game/core/ClampVariable.h"
#include "game/core/FloatVariable.h"
#include "game/templates/merge_runner/ObjectTypes.h"

namespace engine {
class Collider;
}

namespace game {

class MergeRunnerPlayerController final : public engine::Component {
    ENGINE_COMPONENT(MergeRunnerPlayerController)

  public:
    // ==== Fields ====
    std::shared_ptr<FloatVariable> playerSpeed;     // forward speed given to the follower
    std::shared_ptr<ClampVariable> platformLimits;  // the allowed local x range
    float mouseStartPos = 0.0f;                     // pointer x of the previous frame
    bool isGameStarted = false;                     // set at the run's first frame
    bool isGamePlayPanelActive = false;             // the gameplay panel shows
    float rotateSpeed = 0.0f;                       // held for the runner; the run reads none
    engine::Vec2 firstPressPos;                     // held for the runner; the run reads none
    engine::Vec2 secondPressPos;                    // held for the runner; the run reads none
    engine::Vec2 currentSwipe;                      // held for the runner; the run reads none
    engine::Ref<engine::PhysicsBody> rb;            // held for the runner; the run reads none
    engine::Ref<engine::SplineFollower> follower;   // on the parent, found at the run's start
    engine::Ref<engine::Animator> anim;             // the animator on this object

    // Fields of scene files: playerSpeed, platformLimits, rotateSpeed, rb.
    static void describe(engine::FieldTable<MergeRunnerPlayerController>& f) {
        f.field("playerSpeed", &MergeRunnerPlayerController::playerSpeed);
        f.field("platformLimits", &MergeRunnerPlayerController::platformLimits);
        f.field("rotateSpeed", &MergeRunnerPlayerController::rotateSpeed);
        f.field("rb", &MergeRunnerPlayerController::rb);
    }

    // Gives the follower playerSpeed.
    void SetPlayerSpeed();
    // The gameplay panel showed.
    void SetGameplayPanelVariable();
    // The gameplay panel hid.
    void UnsetGameplayPanelVariable();
    // The equipment of `newType` changed; the runner keeps its look.
    void ResetCharacterSkin(ObjectTypes newType);
    // True once the runner has hit an obstacle.
    bool IsCrashed() const { return isCrashed; }

  protected:
    void onCreate() override;
    void onDestroy() override;
    void onFirstFrame() override;
    void onFrame() override;
    void onContactEnter(engine::Collider& other) override;

  private:
    void StartRun();
    void Steer();
    void Crash(engine::SceneObject& obstacle);
    void SetFollowerSpeed(float speed);

    bool isCrashed = false;
    bool skinSubscribed = false;
};

}  // namespace game
