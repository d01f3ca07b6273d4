// TargetGateController: a layered gate under a board of targets. Every hit punches
// the board back and knocks off the targets it crossed: each flies off as a loose
// body (a box collider and a dynamic body with gravity, thrown sideways at random
// and back along the track), shrinks away 2 s later and is hidden.
//
// Design note. The targets leave the board in child order: each is detached to the
// scene root, so the board's first child is always the next target. A board with
// fewer targets than the cover's pieces stops with a log line when it runs out.
// Each target carries its box collider and body from the gate's creation on,
// disabled, and a knock-off enables them in the order a fresh add would run, so a
// hit makes no component.
#pragma once

#include "engine/assets/FieldTable.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "game/gameplay/gates/LayerGateController.h"

namespace game {

class TargetGateController final : public LayerGateController {
    ENGINE_COMPONENT(TargetGateController)

  public:
    // The scene tag of a covered target gate.
    static constexpr const char* kTag = "TargetGate";
    // The board's punch on a hit: first swing, seconds, swings, elasticity.
    static constexpr engine::Vec3 kPunch{0.0f, 0.0f, -0.4f};
    static constexpr float kPunchTime = 0.25f;
    static constexpr int kPunchVibrato = 10;
    static constexpr float kPunchElasticity = 1.0f;
    // A knocked-off target: seconds before it shrinks, and seconds it shrinks over.
    static constexpr float kShrinkDelay = 2.0f;
    static constexpr float kShrinkTime = 0.5f;

    // ==== Tuning fields ====
    engine::Ref<engine::SceneObject> TargetsParent;  // the board; its children are the targets

    // Fields of scene files: those of the layered gate, then the board.
    static void describe(engine::FieldTable<TargetGateController>& f);

    // The base hit step, the board's punch, then TargetChanger.
    void LayerGateGetDamage(float amount) override;
    // Logs the piece counts and knocks off the targets this hit removes.
    void TargetChanger();

  protected:
    // The layered gate's creation step, then every target's disabled collider and body.
    void onCreate() override;

  private:
    // Sends `target` flying off as a loose body that shrinks away.
    void KnockOff(engine::SceneObject& target);
};

}  // namespace game
