// StickmanManager: a stickman standing on the track with a coin bowl and a health
// number. Thrown guns wear its health down; at zero it dies and throws its bowl
// forward. A runner stickman flees once first hit: it runs ahead along the track,
// zig-zagging between the road edges, slowly at first and faster after a few
// seconds, and shrinks away once it is far enough ahead.
//
// Design note: the vanishing line. A runner vanishes once it has run
// VANISH_DISTANCE past the world z where its flight began, so a stickman placed
// far down the track runs as far as one placed near the start before it goes.
// The line is checked from the routine's second frame on: the first step runs in
// the hit's own frame.
//
// Design note: death. Death happens once: hits that reach a dead stickman (two
// guns in one frame, before its collider is off) change nothing, so the bowl is
// thrown once and the death trigger plays once.
#pragma once

#include "engine/animation/Animator.h"
#include "engine/assets/FieldTable.h"
#include "engine/render/TextMesh.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace game {

class CoinBowlController;

class StickmanManager final : public engine::Component {
    ENGINE_COMPONENT(StickmanManager)

  public:
    // The scene tag thrown guns find stickmen by.
    static constexpr const char* kTag = "Stickman";

    // ==== Constants ====
    static constexpr float ROAD_LIMIT = 2.25f;        // the road edges lie at world x = ±2.25
    static constexpr float SLOW_RUNNING_TIME = 3.0f;  // seconds of slow running
    static constexpr float SLOW_SPEED = 3.5f;         // forward speed while slow, units a second
    static constexpr float FAST_SPEED = 5.0f;         // forward speed afterwards
    static constexpr float HORIZONTAL_SPEED = 1.5f;   // sideways speed
    static constexpr float VANISH_DISTANCE = 135.0f;  // run from the flight's start to vanish
    static constexpr float VANISH_TIME = 0.5f;        // seconds of the shrink before it goes

    // ==== Scene data ====
    engine::Ref<CoinBowlController> coinBowlController;  // the bowl it carries
    float health = 0.0f;                                 // health left
    engine::Ref<engine::TextMesh> healthText;            // shows `health`
    bool runningStickman = false;                        // it flees when hit

    // ==== State ====
    bool startedToRun = false;               // it has started to flee
    engine::RoutineHandle runningRoutine;    // the running routine, if any
    engine::Ref<engine::Animator> animator;  // the stickman's animator, found on creation

    // Fields of scene files: coinBowlController, health, healthText, runningStickman.
    static void describe(engine::FieldTable<StickmanManager>& f);

    // ==== Operations ====
    // A thrown gun hit the stickman for `damage`.
    void Damage(float damage);
    // Starts the flight; does nothing after the first time.
    void StartToRun();

    // True once its health has reached zero.
    bool IsDead() const { return isDead; }

  protected:
    void onCreate() override;

  private:
    // Health at zero: the death trigger, the bowl thrown, collider, tweens and flight stopped.
    void Die();
    // The flight: zig-zags ahead each frame until stopped or destroyed.
    engine::Routine Running();
    // One frame of the flight: sideways by `sign`, bouncing off the road edges.
    void RunStep(float dt, float forwardSpeed, float& sign);
    // Shrinks to nothing, then destroys the stickman.
    void Vanish();
    // Sets `trigger` on the animator, when there is one.
    void Trigger(const char* trigger);
    // Shows `health` on the health text.
    void ShowHealth();

    bool isDead = false;  // death has happened
};

}  // namespace game
