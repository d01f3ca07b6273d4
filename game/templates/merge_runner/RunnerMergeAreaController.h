// RunnerMergeAreaController: the merge runner's merge area, the scene singleton
// that lists the slots, turns touches into lifting, dragging and dropping
// objects and puts bought objects on the first free merge slot. It works as the
// merge gate clicker's area (MergeAreaBase); here a touch on an equipped object
// unequips it (a second touch then lifts it), and the buy buttons hand in the
// template of the object they buy.
#pragma once

#include "engine/assets/FieldTable.h"
#include "engine/core/Event.h"
#include "engine/scene/SceneObject.h"
#include "game/core/Singleton.h"
#include "game/templates/merge_gate_clicker/MergeAreaBase.h"

namespace game {

class RunnerMergeAreaController final : public Singleton<RunnerMergeAreaController, MergeAreaBase> {
    ENGINE_COMPONENT(RunnerMergeAreaController)

  public:
    // Raised once the first frame has listed the slots (the buy buttons count again).
    static inline engine::Event<> RunnerMergeAreaControllerInstantiated;

    // Fields of scene files: none (the slots are found by their tag).
    static void describe(engine::FieldTable<RunnerMergeAreaController>& f) { (void)f; }

    // A version-one copy of `objectTemplate` on the first free merge slot;
    // nothing (with a log line for a missing template) otherwise.
    bool CreateNewGate(const engine::SceneObject* objectTemplate);

  protected:
    void OnHoldersListed() override;
    void OnTouchBeganOnHolder(HolderController& holder) override;
};

}  // namespace game
