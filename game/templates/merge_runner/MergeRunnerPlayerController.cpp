/*
 * Drives the runner from the start of the run to the crash. Panel events set a flag that onFrame
 * checks together with the manager's slideActive; the first frame to pass starts the run, and that
 * frame and later ones steer. Forward motion comes from the spline follower on the parent, while
 * steering acts on this object's own transform. Contacts collect money or lead to Crash, which
 * sets isCrashed and so shuts out both steering and further contacts.
 */
#include "game/templates/merge_runner/MergeRunnerPlayerController.h"

#include "engine/input/Pointer.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/core/GameController.h"
#include "game/runner/MoneyCollectableController.h"
#include "game/runner/ObstacleController.h"
#include "game/runner/SideSteering.h"
#include "game/templates/merge_runner/RunnerMergeGameManager.h"
#include "game/templates/merge_runner/RunnerMergeGateController.h"
#include "game/ui/GamePlayPanel.h"

namespace game {

// ==== Lifecycle ====

void MergeRunnerPlayerController::onCreate() {
    // The panel events are subscribed here and not on the first frame, so a panel shown between
    // the two is still noticed.
    isGamePlayPanelActive = false;
    GamePlayPanel::OnGamePlayPanelShown.add(this,
                                            &MergeRunnerPlayerController::SetGameplayPanelVariable);
    GamePlayPanel::OnGamePlayPanelHide.add(
        this, &MergeRunnerPlayerController::UnsetGameplayPanelVariable);
}

void MergeRunnerPlayerController::onDestroy() {
    GamePlayPanel::OnGamePlayPanelShown.remove(
        this, &MergeRunnerPlayerController::SetGameplayPanelVariable);
    GamePlayPanel::OnGamePlayPanelHide.remove(
        this, &MergeRunnerPlayerController::UnsetGameplayPanelVariable);
    // ResetSkin is subscribed only on the first frame, so an object destroyed before that has
    // nothing to remove.
    if (skinSubscribed) {
        RunnerMergeGateController::ResetSkin.remove(
            this, &MergeRunnerPlayerController::ResetCharacterSkin);
    }
}

void MergeRunnerPlayerController::onFirstFrame() {
    anim = object().getComponent<engine::Animator>();
    isGameStarted = false;
    RunnerMergeGateController::ResetSkin.add(this,
                                             &MergeRunnerPlayerController::ResetCharacterSkin);
    skinSubscribed = true;
    // A missing asset is reported once here and the run goes on: SetPlayerSpeed then falls back to
    // 0.
    if (!playerSpeed) {
        world().log().error(
            "MergeRunnerPlayerController: playerSpeed is not set; the run keeps speed 0",
            object().name());
    }
    if (!platformLimits) {
        world().log().error(
            "MergeRunnerPlayerController: platformLimits is not set; steering is not clamped",
            object().name());
    }
}

void MergeRunnerPlayerController::onFrame() {
    const RunnerMergeGameManager* manager = RunnerMergeGameManager::instance.get();
    // The manager is looked up again each frame, so the run waits without error until one exists
    // and its slideActive is set. Hiding the panel stops the steering, but the follower keeps its
    // speed.
    if (!isGamePlayPanelActive || manager == nullptr || !manager->slideActive || isCrashed) {
        return;
    }
    if (!isGameStarted) {
        StartRun();
    }
    Steer();
}

void MergeRunnerPlayerController::SetGameplayPanelVariable() {
    isGamePlayPanelActive = true;
}

void MergeRunnerPlayerController::UnsetGameplayPanelVariable() {
    isGamePlayPanelActive = false;
}

void MergeRunnerPlayerController::ResetCharacterSkin(ObjectTypes newType) {
    (void)newType;
}

// ==== The run ====

void MergeRunnerPlayerController::StartRun() {
    // Set before the follower is looked up, so a missing follower is logged once and not on every
    // frame.
    isGameStarted = true;
    engine::Transform* parent = transform().parent();
    // The follower is sought on the direct parent only, so putting another object between the two
    // leaves the runner without forward motion.
    follower =
        parent != nullptr ? parent->object().getComponent<engine::SplineFollower>() : nullptr;
    if (!follower) {
        world().log().error(
            "MergeRunnerPlayerController: no SplineFollower on the runner's parent; the run does "
            "not move",
            object().name());
    }
    SetPlayerSpeed();
    if (engine::Animator* a = anim.get()) {
        a->setBool("Run", true);
    }
}

void MergeRunnerPlayerController::Steer() {
    SteerSideways(transform(), engine::Pointer::of(world()), mouseStartPos, platformLimits.get());
}

void MergeRunnerPlayerController::SetPlayerSpeed() {
    SetFollowerSpeed(playerSpeed ? playerSpeed->Value : 0.0f);
}

void MergeRunnerPlayerController::SetFollowerSpeed(float speed) {
    // The follower is unset until StartRun, so a speed given before the run has no effect;
    // StartRun applies playerSpeed itself.
    if (engine::SplineFollower* f = follower.get()) {
        f->followSpeed = speed;
    }
}

// ==== Contacts ====

void MergeRunnerPlayerController::onContactEnter(engine::Collider& other) {
    engine::SceneObject& o = other.object();
    // After the crash money is ignored too, not just further obstacles.
    if (isCrashed) {
        return;
    }
    if (o.compareTag("Collectable")) {
        if (auto* money = o.getComponent<MoneyCollectableController>()) {
            money->MoneyCollected();
        } else {
            world().log().error(
                "MergeRunnerPlayerController: a \"Collectable\" has no MoneyCollectableController",
                o.name());
        }
    } else if (o.compareTag("Obstacle")) {
        Crash(o);
    }
}

void MergeRunnerPlayerController::Crash(engine::SceneObject& obstacle) {
    // Set before any outside call, so a contact reported while the crash is being handled returns
    // early and GameOver is not called twice.
    isCrashed = true;
    SetFollowerSpeed(0.0f);
    if (engine::Animator* a = anim.get()) {
        a->setBool("Run", false);
    }
    // An obstacle without its controller is logged, yet the game still ends: the tag alone decides
    // that this is a crash.
    if (auto* controller = obstacle.getComponent<ObstacleController>()) {
        controller->PlayerCrashed();
    } else {
        world().log().error(
            "MergeRunnerPlayerController: an \"Obstacle\" has no ObstacleController",
            obstacle.name());
    }
    if (GameController* game = GameController::instance.get()) {
        game->GameOver();
    } else {
        world().log().error(
            "MergeRunnerPlayerController: no GameController in the scene to end the game",
            object().name());
    }
}

}  // namespace game
