// NormalGateController: the plain buff gate, the base gate as it is.
#pragma once

#include "engine/assets/FieldTable.h"
#include "game/runner/gate/GateController.h"

namespace game {

class NormalGateController final : public GateController {
    ENGINE_COMPONENT(NormalGateController)

  public:
    // Fields of scene files: those of the base gate.
    static void describe(engine::FieldTable<NormalGateController>& f) {
        GateController::describe(f);
    }
};

}  // namespace game
