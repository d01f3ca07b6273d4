// RunnerHolderController: one merge runner slot, tagged "Holder". It works as the
// merge gate clicker's slot and adds what the merge runner keeps: the content
// (stored in the mode's store whenever it changes, rebuilt on the first frame)
// and, on a merge slot, the equipped mark with its light on the grid. In-game
// slots (the stands) are where an object is dropped to be equipped; each takes
// one object type (slotObjectType), and they never light up under a dragged
// object.
//
// Design note. The slot's object name is its store key, and the number its name
// begins with ("01 Slot") picks its light. Rebuilding a slot on the first frame
// asks the game manager for the stored object and places it here; a stored
// content that names no type or version of the game, or a name another slot
// already uses (two slots would share one stored content and the same object
// would appear twice), is logged with the slot's name and the slot starts empty
// while the others load. An equipped mark without an object to go with it, or a
// second mark for a type that already has one, is cleared the same way, so at
// most one slot per type is ever equipped.
#pragma once

#include "engine/assets/FieldTable.h"
#include "game/templates/merge_gate_clicker/HolderController.h"
#include "game/templates/merge_runner/ObjectTypes.h"

namespace game {

class RunnerHolderController final : public HolderController {
    ENGINE_COMPONENT(RunnerHolderController)

  public:
    ObjectTypes slotObjectType = ObjectTypes::ObjectType1;  // the type an in-game slot equips

    // Fields of scene files: the slot's, then slotObjectType.
    static void describe(engine::FieldTable<RunnerHolderController>& f) {
        HolderController::describe(f);
        f.field("slotObjectType", &RunnerHolderController::slotObjectType);
    }

    // Rebuilds the slot's stored object (a merge slot with a stored content).
    void InitializeStoredObjects();
    // Stores the equipped mark, switches the light and, when on, reports the slot
    // to the game manager as its type's equipped slot.
    void SetBaseHolder(bool baseBool);
    // Whether the slot is marked equipped; switches the light to match.
    bool GetBaseHolder();
    // Unequips the slot's object: mark and light off, its type's level back to 1.
    void Back2theArea();

    // An equipped slot never lets its object be lifted.
    engine::SceneObject* IsHolderSelectable() override;
    // As every slot, and stores the new content.
    void SetCurrentObject(engine::SceneObject* _currentObject) override;
    // In-game slots are never highlighted here.
    void ChangeMaterial() override {}

  protected:
    void onCreate() override;
    void onFirstFrame() override;

  private:
    // Shows or hides this slot's grid light.
    void SwitchLight(bool on);
    // Makes this slot the game manager's equipped slot of its object's type.
    void ReportEquipped();
    // True when a slot created before this one has the same object name.
    bool SharesNameWithEarlierSlot() const;
};

}  // namespace game
