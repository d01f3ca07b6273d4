// BallController: one ball of the merge clicker, standing on its spot of the row.
// It shows its level by the colour of its level's material and by the level's
// name on its front, and hops on its spot until it is merged away.
//
// Design note. The hop is one looping jump tween that starts and ends on the
// ball's spot (movementStartPos), so a hop killed mid-air leaves the ball where it
// was and the next hop lands it back on its spot. A jump in place covers no
// distance, so its pace cannot be a travel speed: the ball takes its pace as the
// length of the arc it flies (up and down, 2 x kHopHeight) per second, so a
// higher pace hops faster. The taps' speed-up is the hop tween's own time scale
// (the global time scale still applies on top: a paused game stops the hops).
// A ball that is still flying to its spot when it is taken for a merge must not
// land and hop there afterwards, so stopping a ball stops every tween of it.
#pragma once

#include <memory>
#include <vector>

#include "engine/assets/FieldTable.h"
#include "engine/math/Vec3.h"
#include "engine/render/Material.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tweens.h"
#include "game/templates/merge_clicker/BallLevels.h"

namespace game {

class BallController final : public engine::Component {
    ENGINE_COMPONENT(BallController)

  public:
    // Height of a hop above the spot, world units.
    static constexpr float kHopHeight = 2.0f;
    // Time scale of the hops while the screen's speed-up runs, and at rest.
    static constexpr float kFastHop = 2.0f;
    static constexpr float kNormalHop = 1.0f;

    // Fields of scene files (the run-time ones can be read by queries).
    static void describe(engine::FieldTable<BallController>& f) {
        f.field("ballLevel", &BallController::ballLevel);
        f.field("ballLevelText", &BallController::ballLevelText);
        f.field("ballMaterials", &BallController::ballMaterials);
        f.field("movementStartPos", &BallController::movementStartPos);
        f.field("hopTimeScale", &BallController::hopTimeScale);
    }

    // Makes the ball a ball of `_ballLevel` whose spot is `_creationPos`: its
    // level's material and name, and the spot it hops on.
    void BallCreated(engine::Vec3 _creationPos, BallLevels _ballLevel);
    // Hops on the spot without end at the pace `speed` (the game controller's gameSpeed).
    void StartBallMovement(float speed);
    // Stops the hop, and a flight to the spot that is still on its way.
    void StopBallMovement();
    // Stops the ball and destroys its object.
    void DestroyBall();
    // The ball's level.
    BallLevels GetBallLevel() const { return ballLevel; }
    // The ball's spot.
    engine::Vec3 GetBallMovementPos() const { return movementStartPos; }
    // The hop at twice its pace.
    void IncreaseSpeed() { SetHopTimeScale(kFastHop); }
    // The hop at its own pace again.
    void DecreseSpeed() { SetHopTimeScale(kNormalHop); }
    // The time scale the hop runs at (1, or 2 while the speed-up runs).
    float HopTimeScale() const { return hopTimeScale; }
    // Seconds of one hop at `speed`, before any time scale.
    static float HopSeconds(float speed) { return 2.0f * kHopHeight / speed; }

  protected:
    void onCreate() override;

  private:
    void SetHopTimeScale(float scale);

    BallLevels ballLevel = BallLevels::one;
    engine::Ref<engine::TextMesh> ballLevelText;                   // shows the level's name
    std::vector<std::shared_ptr<engine::Material>> ballMaterials;  // one per level, lowest first
    engine::TweenHandle ballMovement;                              // the running hop, if any
    engine::Vec3 movementStartPos;                                 // the ball's spot
    float hopTimeScale = kNormalHop;                               // the hop's own time scale
};

}  // namespace game
