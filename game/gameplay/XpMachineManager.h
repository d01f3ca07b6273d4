// XpMachineManager: the experience machine on the track. Thrown guns' damage fills
// an ammo belt rising out of the machine; each time the damage passes the next
// threshold of `damageNeeds` the full belt flies into the gameplay panel's hand
// evolve slider and a belt of the next ammo level takes its place. Used up, or run
// into by the player, the machine sinks and sends its partly filled belt, cut at
// its fill, to the slider too. Slider level-ups come back as OnHandLevelChanged.
//
// Design note: belt moves. Every hit makes one belt-move routine, queued in
// `ammoMoveQueue`; at most one runs (`runningAmmoMoveRoutine`), and each reads the
// damage totals when it starts, not when its hit came. A move sends every belt the
// damage has filled (0.35 s of real time apart, so a paused or slowed game still
// spaces them), then shows the current belt's fill. A routine with nothing to wait
// for ends inside startRoutine, before its handle is known: the handle is kept only
// while it still names a running routine, and the routine's own last step starts
// the next one, so the queue never stalls. A damage total past the whole table
// sends every belt up to the last level, whose belt then fills past full.
//
// Design note: belt flight. A belt leaving the machine is detached to the scene
// root and moved frame by frame towards the world point under the slider (worked
// out again every frame, as the slider may move). Without a main camera, or a
// slider that can be placed on screen, it flies to the last goal known; with none
// known it is not flown at all, and its experience still reaches the slider. With
// no slider there is nowhere to send it: the belt is destroyed with a log line.
//
// Design note: idle copies. The belts a machine can make (the first one and one per
// level the damage can reach) and a touch effect for each of them are copied on its
// first frame onto shelves (TemplatePool) under its inactive child "Idle Copies". A
// new belt is an idle one moved under the machine and activated there, which creates
// and enables its components exactly as a fresh copy's; an effect is given back when
// its time is up. With none left, or the template changed since, a fresh copy comes
// instead. Idle copies go with the scene.
#pragma once

#include <array>
#include <optional>

#include "engine/animation/Animator.h"
#include "engine/assets/FieldTable.h"
#include "engine/core/Event.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/render/TextMesh.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/FreshOnCopy.h"
#include "game/helper/KeptQueue.h"
#include "game/helper/TemplatePool.h"

namespace game {

class AmmoBeltController;
class SliderController;

class XpMachineManager final : public engine::Component {
    ENGINE_COMPONENT(XpMachineManager)

  public:
    // ==== Constants ====
    static constexpr float BELT_INITIAL_HEIGHT = 0.95f;  // local height of an empty belt
    static constexpr float MAX_BELT_INCREASE = 3.5f;     // rise of a belt from empty to full
    static constexpr int MAX_AMMO_COUNT = 10;            // cartridges on a full belt
    static constexpr engine::Vec3 INITIAL_BELT_POS{1.0f, 0.95f, 0.05f};  // a new belt's place
    static constexpr engine::Vec3 INITIAL_BELT_ROTATION{-8.5f, 270.0f, 180.0f};       // its degrees
    static constexpr std::array<int, 8> damageNeeds{10, 20, 30, 40, 50, 60, 70, 80};  // per level
    static constexpr float PREV_BELT_LERP_TIME = 0.6f;  // flight time of a belt to the slider
    static constexpr float BELT_EXIT_TIME = 0.35f;      // real seconds between two leaving belts

    // ==== Static events ====
    // The hand evolve slider has reached a new level (the player evolves the hand).
    static inline engine::Event<int> OnHandLevelChanged;

    // ==== Scene data ====
    engine::Ref<engine::Animator> anim;             // plays "XP" on every hit
    engine::Ref<engine::TextMesh> textMesh;         // the damage still to absorb, no decimals
    float maxDamage = 0.0f;                         // total damage; grows with the level at start
    engine::Ref<engine::SceneObject> beltTemplate;  // the ammo belt
    engine::Ref<engine::SceneObject> sliderTouchEffect;  // spawned where a belt meets the slider

    // ==== State ====
    float currentRemainingDamage = 0.0f;  // damage still to absorb, in [0, maxDamage]
    float currentMadeDamage = 0.0f;       // damage absorbed so far
    int currentAmmoLevel = 0;             // ammo level of the belt being filled, 0 to 8
    engine::Ref<engine::SceneObject> currentActiveBeltObject;  // the belt being filled
    engine::Ref<engine::SceneObject> prevBeltObject;           // the belt that last left
    bool isDeactivated = false;  // finished: sunk, collider off, hits ignored
    engine::FreshOnCopy<KeptQueue<engine::Routine>> ammoMoveQueue;  // moves waiting their turn
    engine::RoutineHandle runningAmmoMoveRoutine;                   // the running move, if any

    // Fields of scene files: anim, textMesh, maxDamage, beltTemplate, sliderTouchEffect.
    static void describe(engine::FieldTable<XpMachineManager>& f);

    // ==== Operations ====
    // A thrown gun hit the machine with `Damage`.
    void BeltMove(float Damage);
    // The player ran into the machine (or it is used up): it sinks and sends its partial belt.
    void HandlePlayerTouchedXPMachine();
    // A belt of `newAmmoLevel` (clamped to [0, 8]) becomes the belt being filled.
    void CreateNewBelt(int newAmmoLevel);
    // The ammo level of a damage total; -1 once it reaches the sum of damageNeeds.
    static int FindCurrentAmmoLevelFromTotalDamage(float totalDamage);
    // The current belt's fill from the damage absorbed; not clamped.
    float FindCurrentDamageRatioInCurrentLevel() const;
    // Sends `belt` on its flight to the slider: detached, shrinking, then SmoothLerpMove.
    void HandlePreviousBeltMovement(engine::SceneObject& belt);
    // The slider's level-up callback: raises OnHandLevelChanged.
    static void HandleSliderFill(int newLevel);
    // The centre of a UI object's rect in screen pixels; none without a UIRect.
    static std::optional<engine::Vec2> UiScreenPoint(const engine::SceneObject& uiObject);
    // True while a belt-move routine runs.
    bool IsBeltMoveRunning() const;

  protected:
    void onFirstFrame() override;
    void onAfterFrame() override;

  private:
    // ==== Belt moves ====
    // One hit's move: sends the belts the damage filled, then shows the current fill.
    engine::Routine HandleBeltMovement();
    // Starts the front of the queue.
    void StartNextBeltMove();
    // A move's last step: the next queued move, or the finish of a used-up machine.
    void FinishBeltMove();
    // The current belt, full, rises out of the machine and then flies.
    void SendFullBelt();
    // The current belt takes the fill of the damage absorbed, shakes, and "XP" plays.
    void ShowBeltFill();

    // ==== Flight ====
    // Moves `belt` to the slider over `time` seconds, then hands its ammo over.
    engine::Routine SmoothLerpMove(float time, engine::Ref<engine::SceneObject> belt);
    // The belt reached the slider: effect, experience, the counting text; the belt goes.
    void ArriveAtSlider(engine::SceneObject& belt, std::optional<engine::Vec3> goal);
    // Counts the slider's increase text up to `amount`, then hides it.
    void CountIncrease(SliderController& slider, float amount);
    // The world point under the slider now, else the last one known.
    std::optional<engine::Vec3> SliderGoal();
    // The hand evolve slider of the gameplay panel, or null.
    SliderController* HandSlider() const;

    // ==== Finishing ====
    // Waits for the belt moves, then cuts the partial belt and sends it.
    engine::Routine SendPartialBelt();
    // Cuts `belt` at the bone of its fill.
    void CutBelt(AmmoBeltController& belt);

    // ==== Idle copies ====
    // Copies the belts the machine can make, and their touch effects, onto shelves.
    void FillIdleCopies();

    // ==== Checks ====
    // Logs the scene data that is missing or incomplete.
    void CheckSceneData() const;
    // The belt component of `belt`, or null.
    static AmmoBeltController* BeltOf(const engine::Ref<engine::SceneObject>& belt);

    std::optional<engine::Vec3> lastSliderGoal;  // the slider's world point, as last worked out
    engine::TweenHandle increaseCount;           // the increase text's running count
    bool noGoalLogged = false;                   // the missing goal was reported
    TemplatePool beltCopies;                     // of beltTemplate, from the first frame
    TemplatePool touchEffects;                   // of sliderTouchEffect, from the first frame
};

}  // namespace game
