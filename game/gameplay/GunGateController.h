// GunGateController: a gate that shows a gun on a level bar. Thrown guns fill the
// bar; every level the bar completes swaps the shown gun for the next, stronger
// one. The runner who passes through collects the shown gun: it jumps off to the
// left of the track and slides ahead along it to the upgrade zone, which stops it
// and parks it; the gate then folds away with its effects.
//
// Design note: levels and the shown gun. `guns` holds one gun object per level as
// children, in level order. On the first frame the gate shows child
// currentLevel - 1 alone and fills the bar at once up to that level, one level per
// Fill call: each call then meets its level's needed amount exactly, where one
// summed amount could fall a rounding error short of the last level. The bar's
// level-ups report back to OnSliderFilled, which sets currentLevel and shows the
// new level's gun; the start-up's own level-ups lie below the gun already shown
// and change only currentLevel, so no lower gun flashes up. Collecting hands out
// the gun the gate shows (shownGun), so a level-1 gate collected before its first
// level-up hands out its first gun, not the second. A level past the last gun
// shows the last one, with a log line (a bar with more levels than guns).
//
// A collected gun leaves the gate: later level-ups of the folding gate's bar are
// ignored, so they cannot show another gun. A gate gun is a loose object tagged
// "Gun" with a GunLevelController, a trigger box and a kinematic body: the body
// lets its box meet the upgrade zone's trigger while it travels.
#pragma once

#include "engine/assets/FieldTable.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "game/runner/gate/GateController.h"
#include "game/ui/SliderController.h"

namespace game {

class GunGateController final : public GateController {
    ENGINE_COMPONENT(GunGateController)

  public:
    // The scene tag thrown guns and the player find gun gates by.
    static constexpr const char* kTag = "GunGate";

    // ==== Tuning fields ====
    int currentLevel = 1;                            // the gun level: 1 or more; level-ups raise it
    engine::Ref<engine::SceneObject> guns;           // holds one gun per level as children
    engine::Ref<SliderController> sliderController;  // the gate's level bar

    // Fields of scene files: the base gate's, then the tuning fields above.
    static void describe(engine::FieldTable<GunGateController>& f);

    // ==== Operations ====
    // A thrown gun hit the gate: it bounces and the bar fills by `damage` over 0.2 s.
    void FillBar(float damage);
    // The runner passed through: the shown gun travels to the upgrade zone and the
    // gate folds away with its effects. Once only.
    void CollectGun();
    // The bar's level-up callback: `newLevel` levels are complete; shows that gun.
    void OnSliderFilled(int newLevel);

    // Index among the guns of the gun shown now; -1 before the first frame.
    int ShownGun() const { return shownGun; }

  protected:
    // The base creation step, then checks of the start level and the tag.
    void onCreate() override;
    // SetSliderToStartLevel.
    void onFirstFrame() override;

  private:
    // Shows the start level's gun and fills the bar up to that level at once.
    void SetSliderToStartLevel();
    // Shows child `index` of guns alone (clamped into the guns, with a log line).
    void ShowGun(int index);
    // Detaches `gun` and sends it on its jump and slide towards the upgrade zone.
    void SendToUpgradeZone(engine::SceneObject& gun);
    // The level bar, or null after a log line naming `action`.
    SliderController* Slider(const char* action);
    // The level-up callback handed to the bar; safe once the gate is gone.
    SliderController::LevelAction LevelUpAction();

    int shownGun = -1;  // index of the shown child of guns
};

}  // namespace game
