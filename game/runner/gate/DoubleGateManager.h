// DoubleGateManager: sits on the parent of gates that stand side by side and
// exclude each other: taking one folds the others away without effects.
//
// Design note. Gates lists every direct child of the object, in child order, from
// the first frame on. A gate finds the group on its creation step (its parent's
// component), and reports to it when it is deactivated.
#pragma once

#include <vector>

#include "engine/assets/FieldTable.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "game/helper/KeptSnapshots.h"

namespace game {

class DoubleGateManager final : public engine::Component {
    ENGINE_COMPONENT(DoubleGateManager)

  public:
    std::vector<engine::Ref<engine::SceneObject>> Gates;  // the direct children, in order

    // Fields of scene files: Gates (refilled on the first frame).
    static void describe(engine::FieldTable<DoubleGateManager>& f) {
        f.field("Gates", &DoubleGateManager::Gates);
    }

    // Deactivates, without effects, every gate of Gates other than `chosenGate`.
    void DeactivateGates(engine::SceneObject* chosenGate);

  protected:
    void onFirstFrame() override;

  private:
    // A walk and the one each folded sibling's report starts inside it.
    static constexpr std::size_t kWalkDepthsKept = 2;

    KeptSnapshots<engine::Ref<engine::SceneObject>> gateWalks;  // the copies of Gates walked
};

}  // namespace game
