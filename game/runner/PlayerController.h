// PlayerController: the runner's player, tagged "Player". It rides a spline
// follower on its parent object and is steered sideways by dragging one finger.
//
// Design note: movement. It runs only while the gameplay panel is current and
// steering is allowed (canSwipe). The first such frame starts the run: it raises
// OnGameStarted (once per scene, never elsewhere), finds the follower, gives it
// playerSpeed and sets the animator bool "Run". Steering is a relative drag: the
// press frame only records the pointer's x; each held frame adds the pointer's x
// change / 100 (100 pixels = one unit) to the local x, clamped to platformLimits.
// While it does not steer it still follows a held finger's x without moving, so
// steering that resumes mid-drag (after the pause, or at the first drawn gun)
// counts only the drag from then on.
//
// Design note: contacts. A trigger contact is dispatched on the other collider's
// tag, in this order: "Collectable" (money), "Obstacle" (stop; the level's end
// completes the level, any other obstacle knocks back and loses 1 health), "Gate"
// (the buff, once), "GunGate" (its gun is collected, once), "XpMachine" (it sinks
// and sends its partial belt), "UpgradeZoneExit" (hand animator back on) and
// "SpeedBand" (fast +2, slow -1 while touched). Hand levels reached by a bought
// evolution or by the experience machine's belts both evolve the hand. Knockback
// tweens the follower's position as a fraction of the path back by force / 100
// (force capped at 25), never below 0; a second knockback during the first runs
// alongside it from the current position and each restores the speed when it ends.
//
// Design note: the run's speed. playerSpeed is shared by every level scene, so the
// run never writes it: the player copies it into runSpeed on its first frame and
// the bands change that copy. A retry or a level end while on a band therefore
// starts the next run at the shipped speed, and a slow band never slows the run
// below kMinBandSpeed (it leaves an already slower run as it is).
//
// Design note: buffs. Every gate buff taken raises OnBuffTaken (kind, amount);
// draw rate also raises OnDrawRateGateBuffTaken for the hand, and the shooter
// adds power, range and fire-rate buffs to its own values.
//
// Hand models: handMeshes holds one model per hand level. A level outside the
// models shows the nearest model, with a log line, so an evolution beyond the
// last model keeps showing the strongest hand instead of failing. currentHandLevel
// keeps the level itself, so the draw-rate buff of each evolution still counts
// the levels gained.
//
// Design note: evolution copies. The evolution's effect and text are copied on the
// first frame, one of each per hand model above the first, onto shelves
// (TemplatePool) under an inactive root object "Evolution Copies". An effect taken
// stays with the hand, as a fresh copy did; a text goes back when its rise ends.
// Past the copies kept an evolution makes fresh copies.
#pragma once

#include <memory>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/assets/FieldTable.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/spline/SplineFollower.h"
#include "game/core/ClampVariable.h"
#include "game/core/FloatVariable.h"
#include "game/helper/TemplatePool.h"
#include "game/runner/gate/GateBuffType.h"

namespace engine {
class Collider;
}

namespace game {

class PlayerController final : public engine::Component {
    ENGINE_COMPONENT(PlayerController)

  public:
    // Draw-rate points the hand gains per hand level.
    static constexpr float HAND_PERLEVEL_DRAW_RATE_INC = 5.0f;
    // The slowest a slow band makes the run, units per second.
    static constexpr float kMinBandSpeed = 1.0f;
    // The strongest knockback, in percent of the path.
    static constexpr float kMaxKnockbackForce = 25.0f;

    // ==== Fields ====
    std::shared_ptr<FloatVariable> playerSpeed;         // forward speed given to the follower
    std::shared_ptr<ClampVariable> platformLimits;      // the local x range
    float mouseStartPos = 0.0f;                         // pointer x of the previous drag frame
    bool isGameStarted = false;                         // set at the first steering frame
    bool canSwipe = false;                              // steering allowed
    int currentHandLevel = 0;                           // the hand level (its model index)
    engine::Ref<engine::SceneObject> handEvolveEffect;  // effect spawned at an evolution
    engine::Ref<engine::SplineFollower> follower;       // on the parent, found at the run's start
    engine::Ref<engine::Animator> anim;                 // the animator on this object
    std::vector<engine::Ref<engine::SceneObject>> handMeshes;  // one hand model per level
    engine::Ref<engine::SceneObject> handEvolvedText;          // floating text of an evolution
    float runSpeed = 0.0f;     // this run's forward speed: playerSpeed, changed by bands
    float beforeSpeed = 0.0f;  // runSpeed before the current speed band

    // ==== Static events ====
    static inline engine::Event<> OnGameStarted;       // once, the first steering frame
    static inline engine::Event<> OnMoveFinish;        // relayed from the hand's release
    static inline engine::Event<> OnUpgradeZoneEnter;  // the upgrade zone was entered
    static inline engine::Event<> OnUpgradeZoneExit;   // the upgrade zone's exit was touched
    static inline engine::Event<float> OnDrawRateGateBuffTaken;    // a draw-rate gate's amount
    static inline engine::Event<float> OnDrawRateHandBuffTaken;    // points of a hand evolution
    static inline engine::Event<GateBuffType, float> OnBuffTaken;  // every gate buff taken

    // Fields of scene files: playerSpeed, platformLimits, canSwipe, handEvolveEffect,
    // handMeshes, handEvolvedText (the rest is run-time state).
    static void describe(engine::FieldTable<PlayerController>& f);

    // ==== Movement ====
    // Gives the follower runSpeed.
    void SetPlayerSpeed();
    // Every gun the hand pulls keeps steering allowed.
    void SwipeActivateAndMove();
    // The hand released its gun: raises OnMoveFinish.
    void SwipeDeactiveAndMove();

    // ==== Contacts, buffs and the hand ====
    // Shows the hand model of "HandStartLevel".
    void InitializePlayer();
    // A gate's buff: raises OnBuffTaken, and for draw rate OnDrawRateGateBuffTaken too.
    void UpgradePlayer(GateBuffType buffType, float amount);
    // Pushes the player back by forceAmount percent of the path over `time` seconds.
    void KnockbackPlayer(float forceAmount, float time, bool isUsingSpline);
    // The upgrade zone's entrance: raises OnUpgradeZoneEnter.
    void ThrowUpgradeZoneEvent();
    // Swaps the hand model with effect and "+1 Draw Rate" text, and raises the buff.
    void EvolveHand(int newLevel);
    // Swaps the hand model and raises the buff, quietly (the start panel's replay).
    void EvolveHandInStartPanelInitialize(int newLevel);

  protected:
    void onEnable() override;
    void onDisable() override;
    void onFirstFrame() override;
    void onFrame() override;
    void onContactEnter(engine::Collider& other) override;
    void onContactExit(engine::Collider& other) override;

  private:
    // ==== Steps ====
    void SteeringStep();
    void StartRun();
    void Steer();
    void TouchObstacle(engine::SceneObject& other);
    void TouchGate(engine::SceneObject& other);
    void TouchGunGate(engine::SceneObject& other);
    void TouchXpMachine(engine::SceneObject& other);
    void EnterSpeedBand(engine::SceneObject& other);
    void LeaveSpeedBand(engine::SceneObject& other);
    // Shows handMeshes[level], clamped into the models and logged.
    void ShowHandModel(int level, const char* action);
    // Hides every model, moves currentHandLevel to newLevel and shows its model;
    // returns the old level.
    int SwapHandModel(int newLevel, const char* action);
    // Raises OnDrawRateHandBuffTaken for the levels gained (negative when lost).
    void RaiseHandBuff(int oldLevel, int newLevel);
    // Copies the evolution's effect and text onto their shelves.
    void FillEvolutionCopies();
    void SpawnEvolveEffect();
    void SpawnEvolvedText();
    // The animator on the first child, or null.
    engine::Animator* FirstChildAnimator() const;
    // Sets the follower's speed when there is one.
    void SetFollowerSpeed(float speed);

    TemplatePool evolveEffects;  // of handEvolveEffect, from the first frame
    TemplatePool evolvedTexts;   // of handEvolvedText, from the first frame
};

}  // namespace game
