// WoodGateController: a layered gate boarded up with planks. Every hit swings open
// the planks it crossed: plank i is child i of WoodsParent, and its two halves
// (its children 0 and 1) swing as mirror images, out past the open pose, back a
// little, then to 90 degrees while they shrink away and are hidden.
//
// Design note. A plank row shorter than the cover's pieces stops with a log line at
// the first missing plank; a plank without two halves is skipped with a log line.
#pragma once

#include "engine/assets/FieldTable.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/gameplay/gates/LayerGateController.h"

namespace game {

class WoodGateController final : public LayerGateController {
    ENGINE_COMPONENT(WoodGateController)

  public:
    // The scene tag of a covered wooden gate.
    static constexpr const char* kTag = "WoodGate";
    // The swing of half 0 (half 1 mirrors it): angles about Z in degrees, seconds.
    static constexpr float kSwingOutAngle = 135.0f;
    static constexpr float kSwingOutTime = 0.5f;
    static constexpr float kSwingBackAngle = 75.0f;
    static constexpr float kSwingBackTime = 0.25f;
    static constexpr float kRestAngle = 90.0f;
    static constexpr float kRestTime = 0.25f;
    // Seconds a half shrinks over on its last swing.
    static constexpr float kShrinkTime = 0.35f;

    // ==== Tuning fields ====
    engine::Ref<engine::SceneObject> WoodsParent;  // child i is plank i, of two halves

    // Fields of scene files: those of the layered gate, then the planks.
    static void describe(engine::FieldTable<WoodGateController>& f);

    // The base hit step, then WoodChanger.
    void LayerGateGetDamage(float amount) override;
    // Swings open the planks this hit removes.
    void WoodChanger();

  private:
    // Swings one half open; `side` is 1 for half 0 and -1 for half 1.
    void Swing(engine::Transform& half, float side);
};

}  // namespace game
