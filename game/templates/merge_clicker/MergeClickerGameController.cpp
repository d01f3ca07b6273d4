/*
 * Moves the balls through one cycle: CreateBall pops a spot and lists the ball by level,
 * MergeBalls takes a pair out of its list and flies it to the merge point, and MergeLanded frees
 * the spots and calls CreateBall for the next level. Lists and spots change at different moments,
 * so a merging ball is in no list yet still holds its spot. Taps run apart from this, as a routine
 * that changes the hop speed of the listed balls.
 */
#include "game/templates/merge_clicker/MergeClickerGameController.h"

#include <cstddef>
#include <string>
#include <vector>

#include "engine/math/Quat.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "game/helper/MorrowExtensions.h"
#include "game/templates/merge_clicker/BallController.h"

namespace game {

namespace {
// The levels whose balls merge: one to four.
constexpr int kMergingLevels = kBallLevelCount - 1;
}  // namespace

void MergeClickerGameController::onCreate() {
    GameController::onCreate();
    // A duplicate removes itself; it must not take the running controller's place.
    if (isDestroyPending()) {
        return;
    }
    instance = this;
    for (auto& balls : ballsInGame) {
        balls.clear();
    }
    availablePositions.clear();
    for (int i = 0; i < kSpotCount; ++i) {
        availablePositions.push_back(
            {kFirstPushedX + kSpotStep * static_cast<float>(i), kSpotY, kSpotZ});
    }
}

// ==== Balls ====

engine::SceneObject* MergeClickerGameController::CreateBall(BallLevels ballLevel, float xPos,
                                                            float yPos, float zPos) {
    if (availablePositions.empty()) {
        world().log().error("MergeClickerGameController: no free spot for a new ball of level " +
                                std::string(BallLevelName(ballLevel)) + "; no ball was made",
                            object().name());
        return nullptr;
    }
    // Tested before a spot is popped, so a refused call leaves the stack of free spots unchanged.
    if (!ballTemplate) {
        world().log().error(
            "MergeClickerGameController.ballTemplate is empty; set it to the ball template",
            object().name());
        return nullptr;
    }
    const engine::Vec3 spot = availablePositions.back();
    availablePositions.pop_back();
    const engine::Vec3 start = ballLevel == BallLevels::one ? spot : engine::Vec3{xPos, yPos, zPos};
    engine::SceneObject& ball = world().instantiate(*ballTemplate, start, engine::Quat::identity());
    ball.setName("Ball " + std::to_string(++ballsMade));
    // Listed as soon as it is made, so CanMerge also counts a higher ball that is still flying to
    // its spot.
    ballsInGame[static_cast<std::size_t>(ballLevel)].emplace_back(ball);

    BallController* controller = ball.getComponent<BallController>();
    if (controller == nullptr) {
        world().log().error(
            "MergeClickerGameController: the ball template has no BallController; the ball "
            "cannot show its level or hop",
            object().name());
    } else {
        // The ball is told its final spot even when it starts elsewhere; MergeLanded asks for it
        // through GetBallMovementPos to free the spot.
        controller->BallCreated(spot, ballLevel);
        if (ballLevel == BallLevels::one) {
            controller->StartBallMovement(gameSpeed);
        } else {
            // The callback runs half a second later, when the ball may be gone. The Ref then gives
            // null, and the speed is copied so that the callback needs nothing from this
            // controller.
            engine::Ref<BallController> hop(*controller);
            const float speed = gameSpeed;
            world()
                .tweens()
                .move(ball.transform(), spot, kMoveSeconds)
                .ease(engine::Ease::Linear)
                .onComplete([hop, speed] {
                    if (BallController* b = hop.get()) {
                        b->StartBallMovement(speed);
                    }
                });
        }
    }
    // Raised after the spot is popped and the ball listed, so listeners that ask CanAddBall or
    // CanMerge see the new state.
    OnUpgradeButtonPressedCompleted.raise();
    return &ball;
}

// Goes up from the lowest level and stops at the first pair. New balls are appended, so the front
// two are the oldest: with two balls of level one and three of level two, the level-one pair
// merges and the rest stay. Without a pair nothing happens.
void MergeClickerGameController::MergeBalls() {
    for (int level = 0; level < kMergingLevels; ++level) {
        auto& balls = ballsInGame[static_cast<std::size_t>(level)];
        // Drops references to balls that are gone, so the size test counts living balls and both
        // picks can be used without a null check.
        std::erase_if(balls, [](const engine::Ref<engine::SceneObject>& ball) { return !ball; });
        if (balls.size() < 2) {
            continue;
        }
        // Copied, because the erase below shifts the list and references into it would no longer
        // mean these two balls.
        const engine::Ref<engine::SceneObject> first = balls[0];
        const engine::Ref<engine::SceneObject> second = balls[1];
        balls.erase(balls.begin(), balls.begin() + 2);
        engine::Tweens& tweens = world().tweens();
        for (const engine::Ref<engine::SceneObject>& ball : {first, second}) {
            if (BallController* b = ball->getComponent<BallController>()) {
                b->StopBallMovement();
            }
        }
        tweens.move(first->transform(), kMergePoint, kMoveSeconds).ease(engine::Ease::Linear);
        engine::Ref<MergeClickerGameController> self(*this);
        const auto merged = static_cast<BallLevels>(level);
        // Both flights start together and last equally long, so the second alone reports the
        // landing; a callback on each would land the merge twice.
        tweens.move(second->transform(), kMergePoint, kMoveSeconds)
            .ease(engine::Ease::Linear)
            .onComplete([self, first, second, merged] {
                if (MergeClickerGameController* controller = self.get()) {
                    controller->MergeLanded(first, second, merged);
                }
            });
        return;
    }
}

// Frees the spots before asking for the new ball, so CreateBall finds one even on a full row: with
// ten spots taken, two come back, one is used and one stays free.
void MergeClickerGameController::MergeLanded(engine::Ref<engine::SceneObject> first,
                                             engine::Ref<engine::SceneObject> second,
                                             BallLevels level) {
    for (const engine::Ref<engine::SceneObject>& ball : {first, second}) {
        BallController* b = ball ? ball->getComponent<BallController>() : nullptr;
        if (b != nullptr) {
            availablePositions.push_back(b->GetBallMovementPos());
            b->DestroyBall();
        }
    }
    CreateBall(NextBallLevel(level), kMergePoint.x, kMergePoint.y, kMergePoint.z);
    // CreateBall raises the event only when it made a ball. This raise also covers a refusal,
    // after which the cards would not hear of the freed spots.
    OnUpgradeButtonPressedCompleted.raise();
}

// Two balls of the top level leave this false, as the loop ends below it. Balls already flying to
// a merge have left the lists and do not count either.
bool MergeClickerGameController::CanMerge() const {
    for (int level = 0; level < kMergingLevels; ++level) {
        if (ballsInGame[static_cast<std::size_t>(level)].size() > 1) {
            return true;
        }
    }
    return false;
}

bool MergeClickerGameController::CanAddBall() const {
    return !availablePositions.empty();
}

const std::vector<engine::Ref<engine::SceneObject>>& MergeClickerGameController::BallsOf(
    BallLevels level) const {
    return ballsInGame[static_cast<std::size_t>(level)];
}

// ==== Taps ====

void MergeClickerGameController::OnScreenPressed() {
    MW_Print(world(), "Screen Pressed");
    // The old routine has to go first, or its pending slow-down would cut the new speed-up short:
    // taps at 0 and 1.5 seconds keep the hops fast until 3.5, not 2.
    stopRoutine(screenPressedRoutine);
    screenPressedRoutine = startRoutine(ScreenPressedRoutine());
    if (screenPressedSound && audioSource) {
        screenPressedSound->Play(*audioSource, this);
    }
}

engine::Routine MergeClickerGameController::ScreenPressedRoutine() {
    SetHopTimeScales(true);
    co_await engine::WaitSeconds{kSpeedUpSeconds};
    SetHopTimeScales(false);
    screenPressedRoutine = {};
}

// Reaches listed balls only; a pair on its way to the merge point keeps the time scale it has.
void MergeClickerGameController::SetHopTimeScales(bool fast) {
    for (const auto& balls : ballsInGame) {
        for (const engine::Ref<engine::SceneObject>& ball : balls) {
            BallController* b = ball ? ball->getComponent<BallController>() : nullptr;
            if (b == nullptr) {
                continue;
            }
            if (fast) {
                b->IncreaseSpeed();
            } else {
                b->DecreseSpeed();
            }
        }
    }
}

}  // namespace game
