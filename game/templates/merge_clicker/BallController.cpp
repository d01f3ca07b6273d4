/*
 * Dresses a ball for its level and runs its endless hop as a looping jump tween. BallCreated has
 * to come before StartBallMovement, because it stores the spot the jump lands on. Stopping works
 * on the ball's transform rather than on the stored handle, and both restarting and destroying go
 * through it.
 */
#include "game/templates/merge_clicker/BallController.h"

#include <cstddef>
#include <string>

#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace game {

void BallController::onCreate() {
    if (!ballLevelText) {
        world().log().error(
            "BallController.ballLevelText is empty; set it to the text mesh that shows the "
            "ball's level",
            object().name());
    }
    if (static_cast<int>(ballMaterials.size()) < kBallLevelCount) {
        world().log().error("BallController.ballMaterials holds " +
                                std::to_string(ballMaterials.size()) + " materials; it needs " +
                                std::to_string(kBallLevelCount) + ", one per level",
                            object().name());
    }
}

void BallController::BallCreated(engine::Vec3 _creationPos, BallLevels _ballLevel) {
    ballLevel = _ballLevel;
    movementStartPos = _creationPos;
    const auto index = static_cast<std::size_t>(ballLevel);
    engine::MeshRenderer* body = object().getComponentInChildren<engine::MeshRenderer>(true);
    // The index is the level's number, so with 3 materials a ball of level four (index 3) keeps
    // the material it had.
    if (body != nullptr && index < ballMaterials.size() && ballMaterials[index]) {
        body->setSharedMaterial(ballMaterials[index]);
    }
    if (engine::TextMesh* text = ballLevelText.get()) {
        text->setText(std::string(BallLevelName(ballLevel)));
    }
}

void BallController::StartBallMovement(float speed) {
    StopBallMovement();
    // A new hop starts at normal pace, so a speed-up set earlier is lost and has to be applied
    // again after this call.
    hopTimeScale = kNormalHop;
    // The negated test also catches NaN, which a plain "speed <= 0" would let through to the
    // division in HopSeconds.
    if (!(speed > 0.0f)) {
        world().log().error("BallController: the hop pace " + std::to_string(speed) +
                                " is not above 0 (MergeClickerGameController.gameSpeed); the "
                                "ball stands still",
                            object().name());
        return;
    }
    // With a hop height of 2, a speed of 8 gives 2 x 2 / 8 = 0.5 seconds a hop.
    ballMovement = world()
                       .tweens()
                       .jump(transform(), movementStartPos, kHopHeight, 1, HopSeconds(speed))
                       .ease(engine::Ease::Linear)
                       .loops(-1);
}

void BallController::StopBallMovement() {
    world().tweens().kill(transform());
    ballMovement = {};
}

void BallController::DestroyBall() {
    StopBallMovement();
    world().destroy(object());
}

void BallController::SetHopTimeScale(float scale) {
    hopTimeScale = scale;
    world().tweens().tween(ballMovement).timeScale(scale);
}

}  // namespace game
