// GlassGateController: a layered gate whose cover is a set of glass panes. The panes
// take the thrown guns' hits and pass the damage on to this gate, so the gate's own
// hit step is the base one: the panes show the damage themselves.
#pragma once

#include "engine/assets/FieldTable.h"
#include "game/gameplay/gates/LayerGateController.h"

namespace game {

class GlassGateController final : public LayerGateController {
    ENGINE_COMPONENT(GlassGateController)

  public:
    // Fields of scene files: those of the layered gate.
    static void describe(engine::FieldTable<GlassGateController>& f) {
        LayerGateController::describe(f);
    }

    // A pane passed on `amount` of damage: the base hit step alone.
    void LayerGateGetDamage(float amount) override;
};

}  // namespace game
