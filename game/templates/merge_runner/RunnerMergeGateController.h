// RunnerMergeGateController: a merge runner object, a sword or a shield in six
// versions. It works as the merge gate clicker's gate (lifted, dragged with the
// ray grid, rimmed green or red, settled, moved, merged, punched) and differs
// where the merge runner does: a version is a child model (the children are one
// model per version, then the label, whose first child's text mesh shows the
// version number), two objects merge only when type and version match, and a
// drop on an in-game stand equips the object instead of moving it.
//
// Design note. Equipping never moves the object: it settles back on its own
// slot at once, the equipped mark (and its light) moves from the type's old
// slot to this one, and the type's equipped level is stored as version + 1
// (ResetSkin tells the runner). A stand takes only its own type and only an
// object better than the one equipped (a higher level); anything else rims red
// and flies back. Feedback is by vibration: a soft one on a lift, a hard one on
// an equip and when a merge flight starts, three on a refused drop.
#pragma once

#include <cstdint>

#include "engine/assets/FieldTable.h"
#include "engine/core/Event.h"
#include "engine/math/Color.h"
#include "game/templates/merge_gate_clicker/MergeGateController.h"
#include "game/templates/merge_runner/ObjectTypes.h"

namespace game {

class RunnerHolderController;

class RunnerMergeGateController final : public MergeGateController {
    ENGINE_COMPONENT(RunnerMergeGateController)

  public:
    // The versions of a merge runner object.
    enum class AvailableVersions : int32_t {
        one = 0,
        two = 1,
        three = 2,
        four = 3,
        five = 4,
        six = 5
    };

    static constexpr float kRunnerDragDepth = 7.0f;  // a dragged object's depth from the camera
    static constexpr float kMergePunch = 0.2f;       // the first swing of a merge's punch
    static constexpr engine::Color kEquipColor{0.0f, 1.0f, 0.0f, 0.7f};   // GetColors: equips
    static constexpr engine::Color kRefuseEquip{1.0f, 0.0f, 0.0f, 0.7f};  // GetColors: does not

    ObjectTypes objectType = ObjectTypes::ObjectType1;  // the object's type

    // Raised whenever an object has landed on a slot or a merge is done.
    static inline engine::Event<> OnGateObjectPlaced;
    // Raised with the type whose equipped object changed.
    static inline engine::Event<ObjectTypes> ResetSkin;

    // Fields of scene files: the gate's, then objectType.
    static void describe(engine::FieldTable<RunnerMergeGateController>& f) {
        MergeGateController::describe(f);
        f.field("objectType", &RunnerMergeGateController::objectType);
    }

    using MergeGateController::ActivateGate;
    // Sets the version (one to six) and shows its model and number.
    void ActivateGate(AvailableVersions version);
    // The drop: an equip on a stand that takes the object, else as every gate.
    void GatePlaced(engine::SceneObject* detectedArea) override;
    // The drag state and rim for the slot under the object (see the note above).
    void ChangeMaterial(engine::SceneObject* detectedArea) override;
    // One version up; on the equipped slot the type's equipped level follows.
    void UpgradeGate() override;
    // Unequips the object's type: its stored level back to 1, and ResetSkin.
    void ResetSkinFunc();
    // Green when a drop on an in-game stand would equip this object, else red.
    engine::Color GetColors() const;

    int VersionCount() const override { return kObjectVersionCount; }
    float DragDepth() const override { return kRunnerDragDepth; }
    // Shows the model of the version and the version's number on the label.
    void ShowVersion() override;
    void PlaySelectFeedback() override;
    void PlayDropFeedback() override {}
    void PlayRefusedFeedback() override;
    void PlayMergeFeedback() override;
    void RaiseGateObjectPlaced() override { OnGateObjectPlaced.raise(); }
    // A merged object swells by a fifth of its size, on the bench as on a stand.
    float PunchSwing(const HolderController& slot) const override {
        (void)slot;
        return kMergePunch;
    }

  private:
    // Equips this object where it stands (it was dropped on a stand that takes it).
    void Equip();
    // The stored equipped level of this object's type (0 when none is stored).
    int EquippedLevel() const;
    // True when `stand` would equip this object.
    bool StandTakes(const RunnerHolderController& stand) const;
    // Stores `level` as this type's equipped level and raises ResetSkin.
    void StoreEquippedLevel(int level);
};

}  // namespace game
