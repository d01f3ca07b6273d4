// MainMenuPanel: a plain menu screen with no behaviour of its own; it is shown and
// hidden like any panel.
#pragma once

#include "game/ui/Panel.h"

namespace game {

class MainMenuPanel final : public Panel {
    ENGINE_COMPONENT(MainMenuPanel)

  public:
    // Nothing to wire.
    void Initialize() override {}
};

}  // namespace game
