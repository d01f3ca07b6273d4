// MergeClickerGameController: the game controller of the merge clicker. It owns
// the balls on the row of ten spots, the stack of free spots, the merging and the
// taps' speed-up of the hops.
//
// Design note. The spots are a stack: ten are pushed from x = 2.5 down to -2.0,
// so the first ball takes x = -2.0 and later ones fill toward 2.5. A ball holds
// its spot from its making until its merge lands: a merge takes the two balls out
// of their level's list at once (so a second press merges other balls, never
// these) but gives their spots back only when they meet at the merge point; the
// new ball then takes the spot pushed last, the second ball's. Until then the add
// button still sees those spots as taken. A purchase can only be made while a
// spot is free, and CreateBall refuses (and logs) when none is, so a ball is
// never made without a spot. The speed-up is a timed routine in game time: a tap
// restarts it, so the balls stay fast until two seconds after the last tap.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/assets/FieldTable.h"
#include "engine/core/Event.h"
#include "engine/math/Vec3.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/WorldStatic.h"
#include "game/core/AudioEvent.h"
#include "game/core/GameController.h"
#include "game/templates/merge_clicker/BallLevels.h"

namespace game {

class AddBallUpgradeButtonController;
class MergeBallUpgradeButtonController;

class MergeClickerGameController final : public GameController {
    ENGINE_COMPONENT(MergeClickerGameController)

  public:
    static constexpr int kSpotCount = 10;         // spots on the row
    static constexpr float kFirstPushedX = 2.5f;  // the spot pushed first (taken last)
    static constexpr float kSpotStep = -0.5f;     // from one pushed spot to the next
    static constexpr float kSpotY = 0.5f;         // height of the spots
    static constexpr float kSpotZ = 0.0f;         // depth of the row
    static constexpr engine::Vec3 kMergePoint{0.0f, 1.5f, -3.0f};  // where two balls meet
    static constexpr float kMoveSeconds = 0.5f;     // a flight to the merge point or a spot
    static constexpr float kSpeedUpSeconds = 2.0f;  // how long a tap keeps the hops fast

    // The running controller of the current world, set on creation.
    static inline engine::WorldStatic<engine::Ref<MergeClickerGameController>> instance;

    // Fields of scene files: the game controller's, then the mode's.
    static void describe(engine::FieldTable<MergeClickerGameController>& f) {
        GameController::describe(f);
        f.field("ballTemplate", &MergeClickerGameController::ballTemplate);
        f.field("gameSpeed", &MergeClickerGameController::gameSpeed);
        f.field("screenPressedSound", &MergeClickerGameController::screenPressedSound);
    }

    // Makes a ball of `ballLevel` on the top free spot: a level-one ball appears on
    // it and hops at once, a higher one flies there from (xPos, yPos, zPos) first.
    // Null (logged) when no spot is free or there is no ball template.
    engine::SceneObject* CreateBall(BallLevels ballLevel, float xPos, float yPos, float zPos);
    // Merges the two oldest balls of the lowest level from one to four that has two.
    void MergeBalls();
    // True when some level from one to four holds two balls or more.
    bool CanMerge() const;
    // True while a spot is free.
    bool CanAddBall() const;
    // A tap on the play area: every hop runs twice as fast for two seconds.
    void OnScreenPressed();

    // The balls of `level` that stand on the row, oldest first.
    const std::vector<engine::Ref<engine::SceneObject>>& BallsOf(BallLevels level) const;
    // How many spots are free.
    int FreeSpots() const { return static_cast<int>(availablePositions.size()); }

  protected:
    void onCreate() override;

  private:
    friend class MergeClickerCardController;

    // After every ball made and every merge landed; the two cards check again.
    static inline engine::Event<> OnUpgradeButtonPressedCompleted;

    // Sets the time scale of every standing ball's hop.
    void SetHopTimeScales(bool fast);
    engine::Routine ScreenPressedRoutine();
    // The second ball of a merge reached the merge point.
    void MergeLanded(engine::Ref<engine::SceneObject> first,
                     engine::Ref<engine::SceneObject> second, BallLevels level);

    engine::Ref<engine::SceneObject> ballTemplate;  // the ball
    std::array<std::vector<engine::Ref<engine::SceneObject>>, kBallLevelCount>
        ballsInGame;                                 // per level, oldest first
    std::vector<engine::Vec3> availablePositions;    // free spots; the back is the top
    float gameSpeed = 4.0f;                          // pace of the hops
    engine::RoutineHandle screenPressedRoutine;      // the running speed-up, if any
    std::shared_ptr<AudioEvent> screenPressedSound;  // each tap
    int ballsMade = 0;                               // names the balls "Ball 1", "Ball 2" ...
};

}  // namespace game
