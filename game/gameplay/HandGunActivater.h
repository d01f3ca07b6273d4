// HandGunActivater: the hand's draw-and-throw cycle and its draw rate.
//
// Design note. The hand's animator "Speed" is the draw rate, the sum of three
// parts: 1 + bought upgrades ("DrawRateLevel" / 25) + the hand's evolution level
// (5 points per level, 50 points = +1.0) + draw-rate gates of this level (points
// / 50). At wake only the upgrade part is applied; the hand part joins at the
// first change, as the level's draw rate has always behaved.
//
// The hand's clip calls GunActivater (grab), ThrowShootEvent (throw) and
// ThrowGunDeactivateEvent (release); each turns into a static event. The gun shown
// is gunsParent's child gunIndex (damage - 1); gunIndexBefore is taken before
// OnNextGun so the gun dropped later is the one just drawn while gunIndex already
// points at the next. A gun index outside the models is clamped to the nearest
// model and logged, so a belt holding a stronger gun than the hand has models for
// still draws (the strongest model). drawnGunDamage keeps the belt's damage of the
// gun in the hand (unclamped), which the shooter multiplies into each throw.
//
// Dropped guns come from one pool per gun model, filled on the first frame on
// shelves under an inactive child of the hand ("Dropped Guns").
#pragma once

#include <vector>

#include "engine/animation/AnimationEvents.h"
#include "engine/animation/Animator.h"
#include "engine/assets/FieldTable.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "game/gameplay/DebrisPool.h"

namespace game {

class HandGunActivater final : public engine::Component {
    ENGINE_COMPONENT(HandGunActivater)

  public:
    // Draw-rate points per hand level.
    static constexpr float HAND_PERLEVEL_DRAW_RATE_INC = 5.0f;
    // Seconds a dropped gun lives.
    static constexpr float kDroppedGunLifetime = 3.0f;
    // Seconds of one draw-and-throw cycle at draw rate 1 (the hand's clip).
    static constexpr float kDrawCycleTime = 0.8f;
    // The fastest draw rate the pools of dropped guns and fallen holsters are sized
    // for: 1, every bought upgrade (+1.0), the strongest start hand (+1.0) and a
    // level's draw-rate gates and evolutions (up to about +2; ten levels played in a
    // row reach 4.7). A faster hand drops fresh copies once a pool runs dry.
    static constexpr float kFastestDrawRate = 5.0f;
    // Copies of each gun model kept for drops: a belt of four equal guns drops the
    // same model at every draw.
    static constexpr int kDroppedGunCopies =
        DebrisPool::CopiesAlive(kDroppedGunLifetime, kDrawCycleTime / kFastestDrawRate);

    // ==== Static events ====
    static inline engine::Event<> OnNextGun;            // a gun was drawn; the belt advances
    static inline engine::Event<> OnGunActivated;       // a gun is in the hand
    static inline engine::Event<> OnShooted;            // the throw moment
    static inline engine::Event<> OnHandAnimationPlay;  // the release moment

    // ==== State ====
    int gunIndex = 0;                      // the gun model to show at the next draw
    int gunIndexBefore = 0;                // the gun model shown by the last draw
    int drawnGunDamage = 1;                // the belt's damage of the gun in the hand
    float drawRateFromUpgrades = 0.0f;     // bought draw-rate upgrade part
    float drawRateFromGates = 0.0f;        // draw-rate gates passed in this level
    float drawRateFromCurrentHand = 0.0f;  // the hand's evolution part

    // ==== Scene data ====
    engine::Ref<engine::SceneObject> gunsParent;  // gun models as children, by damage
    engine::Ref<engine::Animator> animator;       // the hand's animator, found on creation

    // ==== Pools ====
    std::vector<DebrisPool> droppedGuns;  // one per gun model, by index, from the first frame

    // Fields of scene files: gunsParent.
    static void describe(engine::FieldTable<HandGunActivater>& f);
    // Operations the hand's clip calls.
    static void describeEvents(engine::EventTable<HandGunActivater>& e);

    // ==== Animation events ====
    // Shows the gun to draw, plays the pull sound, raises OnNextGun then OnGunActivated.
    void GunActivater();
    // Raises OnShooted.
    void ThrowShootEvent();
    // Raises OnHandAnimationPlay.
    void ThrowGunDeactivateEvent();

    // ==== Handlers ====
    // The belt reports the next gun's damage: gunIndex = damage - 1.
    void ChangeCurrentGunIndex(int gunDamage);
    // The run started: sets the animator bool "Start".
    void PlayHandAnimation();
    // Drops the gun in the hand: a flying copy that is back on its shelf 3 s later.
    void GunDeactivate();
    // A draw-rate gate: adds buffAmount / 50 and applies the sum.
    void ChangeDrawRateFromGates(float buffAmount);
    // The hand evolved: adds buffAmount / 50 and applies the sum.
    void ChangeDrawRateFromHandEvolve(float buffAmount);

    // 1 + the three parts: the "Speed" every change applies.
    float DrawRate() const;

  protected:
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onFirstFrame() override;

  private:
    // gunsParent's child for `index`, clamped into the models and logged; null
    // without gunsParent or models.
    engine::SceneObject* GunModel(int index, const char* action) const;
    // Writes "Speed" on the animator when there is one.
    void SetSpeed(float speed);
};

}  // namespace game
