// MergeAreaBase: the merge area's behaviour, shared by the merge gate clicker's
// MergeAreaController and the merge runner's area: the list of slots, the touch
// turned into lift, drag and drop through the main camera, and new gates on the
// first free bench slot.
//
// Design note. The touch is read after each frame's updates, one branch a frame:
// a press while the gameplay panel is shown lifts the gate of the slot the
// camera's ray hits first (300 units); a held touch with a gate lifted drags it
// (MoveGate, which reports the slot under it) and lights the in-game slot it
// points at, restoring the one it left; a release drops it (GatePlaced). Only the
// primary pointer is read, so a second finger never moves a second gate. A drag
// released outside the screen counts as dropped on no slot: the gate goes back.
// The pointer is the raw one, so the gameplay panel's widgets never hide a touch
// from the level.
//
// Each area is a scene singleton of its own (Singleton<Area, MergeAreaBase>). A
// variant overrides these hooks: OnHoldersListed (after the first frame's list),
// OnTouchBeganOnHolder (after a lift attempt on a touched slot) and
// HighlightDetected (what a pointed-at slot shows).
#pragma once

#include <vector>

#include "engine/math/Vec2.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "game/templates/merge_gate_clicker/HolderController.h"
#include "game/templates/merge_gate_clicker/MergeGateController.h"

namespace game {

class MergeAreaBase : public engine::Component {
  public:
    static constexpr float kTouchRayLength = 300.0f;  // the touch's ray from the camera

    // ==== State ====
    std::vector<engine::Ref<HolderController>> holders;     // every slot, in the scene's order
    engine::Ref<engine::SceneObject> selectedObject;        // the gate being dragged, or none
    engine::Ref<engine::SceneObject> detectedArea;          // the slot it points at, or none
    engine::Ref<engine::SceneObject> previousDetectedArea;  // the one it pointed at last frame

    // True when at least one merge-area slot is free (despite the name).
    bool IsMergeAreaEmpty() const { return FindEmptyMergeArea() != nullptr; }
    // The first free merge-area slot in `holders` order, or null. Before the
    // first frame has listed the slots it looks through the scene's as they are.
    HolderController* FindEmptyMergeArea() const;
    // A copy of `gateTemplate` at version `gateType` landing on `creationTarget`;
    // null (with a log line) when the template holds no gate.
    engine::SceneObject* InstantiateGate(engine::SceneObject& creationTarget,
                                         AvailableVersions gateType,
                                         const engine::SceneObject& gateTemplate);
    // A version-one copy of `objectTemplate` on the first free bench slot; false
    // (and nothing made) when every bench slot is taken.
    bool CreateNewGate(const engine::SceneObject& objectTemplate);

  protected:
    void onFirstFrame() override;
    void onAfterFrame() override;

    // ==== Hooks of a variant ====
    // Called once the first frame has listed the slots.
    virtual void OnHoldersListed() {}
    // Called after a touch began on `holder` and its gate was (or was not) lifted.
    virtual void OnTouchBeganOnHolder([[maybe_unused]] HolderController& holder) {}
    // Shows that the dragged gate points at `holder`: in-game slots light up.
    virtual void HighlightDetected(HolderController& holder);

  private:
    // The touch began at `screen`: lifts the gate of the slot under it.
    void BeginTouch(engine::Vec2 screen);
    // The touch is held at `screen`: drags the lifted gate.
    void DragTo(engine::Vec2 screen);
    // The touch ended at `screen`: drops the lifted gate.
    void Drop(engine::Vec2 screen);
    // The listed slots, or before the first frame the scene's slots as they are.
    std::vector<HolderController*> Slots() const;
    // Restores the in-game slot `slot` (when it is one).
    static void Restore(const engine::Ref<engine::SceneObject>& slot);

    bool listed_ = false;  // the first frame has listed the slots
};

}  // namespace game
