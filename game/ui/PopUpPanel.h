// PopUpPanel: a screen that groups pop-up panels (set in the scene) and has no
// behaviour of its own; it is shown and hidden like any panel.
#pragma once

#include <vector>

#include "engine/assets/FieldTable.h"
#include "engine/scene/Ref.h"
#include "game/ui/Panel.h"

namespace game {

class PopUpPanel final : public Panel {
    ENGINE_COMPONENT(PopUpPanel)

  public:
    std::vector<engine::Ref<Panel>> popUpPanels;  // the pop-ups it groups

    // Fields of scene files: popUpPanels.
    static void describe(engine::FieldTable<PopUpPanel>& f) {
        f.field("popUpPanels", &PopUpPanel::popUpPanels);
    }

    // Nothing to wire.
    void Initialize() override {}
};

}  // namespace game
