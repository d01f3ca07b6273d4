// MergeAreaController: the merge gate clicker's merge area, the scene singleton
// that owns the slots, turns touches into dragging gates and makes bought gates
// (the behaviour is MergeAreaBase's; this adds the gate template).
#pragma once

#include "engine/assets/FieldTable.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "game/core/Singleton.h"
#include "game/templates/merge_gate_clicker/MergeAreaBase.h"

namespace game {

class MergeAreaController final : public Singleton<MergeAreaController, MergeAreaBase> {
    ENGINE_COMPONENT(MergeAreaController)

  public:
    using MergeAreaBase::CreateNewGate;
    using MergeAreaBase::InstantiateGate;

    engine::Ref<engine::SceneObject> gateTemplate;  // the gate a purchase copies

    // Fields of scene files: gateTemplate.
    static void describe(engine::FieldTable<MergeAreaController>& f) {
        f.field("gateTemplate", &MergeAreaController::gateTemplate);
    }

    // A version-one gate on the first free bench slot; false (nothing made, with
    // a log line when the template is missing) otherwise.
    bool CreateNewGate();
    // The version-`gateType` gate on `creationTarget`, from gateTemplate.
    engine::SceneObject* InstantiateGate(engine::SceneObject& creationTarget,
                                         AvailableVersions gateType);
};

}  // namespace game
