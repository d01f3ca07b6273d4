// MergeGateController: a draggable gate with a version from one to five, shown
// by its label's material and its body's colour. Lifted from its slot, it
// follows the touch and rims itself green over a slot that takes it and red over
// one that does not; dropped, it settles, moves to a free slot, merges with a gate
// of its own version into the next version, or flies back to where it was lifted.
//
// Design note. The gate is driven by the merge area (MergeAreaBase): GateSelected
// on a lift, MoveGate every dragged frame, GatePlaced on the release and when it
// is bought. Every move into place is a 0.1 s linear tween; the gate cannot be
// lifted until it has landed (isSelectable), and landing raises
// OnGateObjectPlaced, on which the buy button counts the free slots again. While a
// merge flies, the standing gate keeps its slot, so a gate bought meanwhile never
// lands on it. The rim is the Outline of each part of the gate: the first found
// is `outline`, the others follow it.
//
// The merge runner's objects derive from this class and override these hooks:
// VersionCount (six), DragDepth (7), ShowVersion (a child model per version),
// ChangeMaterial (its equip rule), GatePlaced (the equip drop, then this
// class's steps: SettleOn, MoveToSlot, FlyBack, MergeInto), UpgradeGate, the
// feedback hooks (PlaySelectFeedback, PlayDropFeedback, PlayRefusedFeedback,
// PlayMergeFeedback: sounds here, vibrations there) and RaiseGateObjectPlaced
// (its own event).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/assets/FieldTable.h"
#include "engine/core/Event.h"
#include "engine/math/Color.h"
#include "engine/math/Vec3.h"
#include "engine/render/Material.h"
#include "engine/render/Outline.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"

namespace game {

class HolderController;

// A gate's version.
enum class AvailableVersions : int32_t { one = 0, two = 1, three = 2, four = 3, five = 4 };

// Where a dragged gate stands with respect to the slot under it.
enum class CurrentStates : int32_t {
    notSelected = 0,        // bought, or never lifted
    selected = 1,           // lifted, over no slot
    onMergeSpot = 2,        // over a gate of its own version
    onAvailableSpot = 3,    // over a slot it may take
    onNotAvailableSpot = 4  // over a slot that refuses it
};

class MergeGateController : public engine::Component {
    ENGINE_COMPONENT(MergeGateController)

  public:
    static constexpr float kDragDepth = 15.0f;    // a dragged gate's depth from the camera
    static constexpr float kRayLength = 300.0f;   // of every ray towards the slots
    static constexpr int kRayColumns = 17;        // across, 0.1 apart, centred on the gate
    static constexpr int kRayRows = 8;            // down, 0.1 apart, from the gate
    static constexpr float kRayStep = 0.1f;       // between two rays of the grid
    static constexpr float kOutlineWidth = 7.0f;  // the rim's width in pixels
    static constexpr float kMoveSeconds = 0.1f;   // every move into place
    static constexpr float kLiftScale = 1.2f;     // a lifted gate's scale
    static constexpr float kPopFrom = 0.9f;       // a scale change starts at this share
    static constexpr float kPunchSeconds = 0.5f;  // the merge's punch
    static constexpr int kPunchVibrato = 6;       // its swings
    static constexpr float kBenchPunch = 30.0f;   // its first swing on a merge-area slot
    static constexpr float kFieldPunch = 0.2f;    // and on an in-game slot
    static constexpr engine::Vec3 kSettledAngles{0.0f, 90.0f, 0.0f};  // local, on a slot
    static constexpr engine::Color kAcceptColor{0.0f, 1.0f, 0.0f, 1.0f};
    static constexpr engine::Color kRefuseColor{1.0f, 0.0f, 0.0f, 1.0f};

    // ==== Tuning fields ====
    engine::Ref<engine::SceneObject>
        levelTextObject;                        // the label; its first material shows the version
    engine::Ref<engine::SceneObject> gateMesh;  // the body; its renderers' colour shows the version
    engine::Ref<engine::Outline> outline;       // the rim; found among the children when unset
    std::vector<std::shared_ptr<engine::Material>> levelTextMaterials;  // one per version
    std::vector<engine::Color> objectMaterials;                         // one per version

    // ==== State ====
    AvailableVersions availableVersion = AvailableVersions::one;  // the gate's version
    bool isSelectable = false;  // may be lifted; false while it moves into place
    engine::Ref<engine::SceneObject> currentHolder;  // the slot it stands on, or none
    engine::Ref<engine::SceneObject> lastHolder;     // the slot it was lifted from, while dragged
    engine::TweenHandle scaleUpTween;                // the running scale pop or punch
    bool changedGreen = false;                       // the green rim is on
    bool changedRed = false;                         // the red rim is on
    CurrentStates currentState = CurrentStates::notSelected;  // the drag state

    // Raised whenever a gate has landed on a slot or a merge is done.
    static inline engine::Event<> OnGateObjectPlaced;

    // Fields of scene files, named as the members above.
    template <class T>
    static void describe(engine::FieldTable<T>& f) {
        f.field("levelTextObject", &MergeGateController::levelTextObject);
        f.field("gateMesh", &MergeGateController::gateMesh);
        f.field("outline", &MergeGateController::outline);
        f.field("levelTextMaterials", &MergeGateController::levelTextMaterials);
        f.field("objectMaterials", &MergeGateController::objectMaterials);
        f.field("availableVersion", &MergeGateController::availableVersion);
    }

    // ==== Operations ====
    // Sets the version and its look.
    void ActivateGate(AvailableVersions _availableVersion);
    // The drop on `detectedArea` (a slot, or null), by the drag state; also the
    // landing of a bought gate.
    virtual void GatePlaced(engine::SceneObject* detectedArea);
    // The lift: off its slot, a little bigger, state selected.
    void GateSelected();
    // Follows the touch at pixels (xPos, yPos); the slot it points at, or null.
    engine::SceneObject* MoveGate(float xPos, float yPos, engine::Vec3 rayDirection);
    // Lifts the gate when it may be lifted; whether it may.
    bool IsSelectable();
    AvailableVersions GetAvailableVersion() const { return availableVersion; }  // its version
    // The version as a number from 0.
    int VersionIndex() const { return static_cast<int>(availableVersion); }
    // True at the highest version, which merges no further.
    bool IsTopVersion() const { return VersionIndex() >= VersionCount() - 1; }
    // The merge's end: one version up, back on its slot, punched.
    virtual void UpgradeGate();
    // Destroys the gate at the end of the frame.
    void DestroyGate();
    // Pops the local scale to `target` (from 0.9 of it over 0.1 s); nothing when there.
    void ChangeScale(float target);
    // Sets the drag state and the rim for the slot `detectedArea` (or null).
    virtual void ChangeMaterial(engine::SceneObject* detectedArea);
    // Turns the rim off.
    void ResetMaterial();
    // Turns the rim on in `color` (green or red), once per colour.
    void ChangeColor(engine::Color color);
    // Punches the scale on its slot (the merge's end).
    void PunchEffect();
    // The slot most of the 17 x 8 rays from the gate along `rayDirection` hit
    // first (null when none); applies ChangeMaterial to it.
    engine::SceneObject* ThrowRay(engine::Vec3 rayDirection);

    // ==== Hooks of a variant ====
    // Number of versions (five).
    virtual int VersionCount() const { return 5; }
    // Depth from the camera at which a dragged gate floats.
    virtual float DragDepth() const { return kDragDepth; }
    // Shows availableVersion: the label's material and number and the body's colour.
    virtual void ShowVersion();
    // Feedback of a lift (the select sound).
    virtual void PlaySelectFeedback();
    // Feedback of every drop (the drop sound).
    virtual void PlayDropFeedback();
    // Feedback after a refused slot sent the gate back (none here).
    virtual void PlayRefusedFeedback() {}
    // Feedback as a merge flight starts (none here).
    virtual void PlayMergeFeedback() {}
    // Tells the game a gate has landed (OnGateObjectPlaced).
    virtual void RaiseGateObjectPlaced() { OnGateObjectPlaced.raise(); }
    // The first swing of the merge's punch on `slot`: kBenchPunch on a
    // merge-area slot, kFieldPunch on an in-game one.
    virtual float PunchSwing(const HolderController& slot) const;

  protected:
    void onFirstFrame() override;

    // ==== Steps of a drop ====
    // Lands on `slot` turning to the settled angles (a new gate, a way back).
    void SettleOn(HolderController& slot);
    // Leaves the slot it came from and lands on `slot` without turning.
    void MoveToSlot(HolderController& slot);
    // Back to the slot it was lifted from; destroyed when that is gone.
    void FlyBack();
    // Flies onto the gate on `target` and upgrades it; back when that cannot merge.
    void MergeInto(HolderController& target);

    // The slot this gate stands on or was lifted from, as a HolderController.
    HolderController* holderOf(const engine::Ref<engine::SceneObject>& slot) const;
    // The gate on `slot` (a standing one), or null.
    static MergeGateController* gateOn(const HolderController& slot);

  private:
    // Parents to `slot`, takes its scale and tweens to its place; lands after.
    void TweenInto(HolderController& slot, bool turn);
    // Selectable again, and the game told.
    void Land();
    // Width and colour of every rim of the gate.
    void SetRim(float width, engine::Color color);
};

}  // namespace game
