// ClickerGamePlayPanel: the merge clicker's gameplay panel. Over the shared
// gameplay panel's widgets lies a button as large as the play area; a press on it
// speeds up the balls' hops (the game controller's OnScreenPressed). The buy and
// merge cards sit above it, so they keep their own presses.
#pragma once

#include "engine/assets/FieldTable.h"
#include "engine/core/Event.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "game/ui/GamePlayPanel.h"

namespace game {

class ClickerGamePlayPanel final : public GamePlayPanel {
    ENGINE_COMPONENT(ClickerGamePlayPanel)

  public:
    static inline engine::Event<> OnGamePlayPanelPressed;  // for the play area; unraised
    engine::Ref<engine::Button> screenPressButton;         // covers the play area

    // Fields of scene files: the gameplay panel's, then the tap button.
    static void describe(engine::FieldTable<ClickerGamePlayPanel>& f) {
        GamePlayPanel::describe(f);
        f.field("screenPressButton", &ClickerGamePlayPanel::screenPressButton);
    }

    // The gameplay panel's steps, then a press on the tap button speeds the hops up.
    void Initialize() override;

  private:
    // Hands the press to the merge clicker's game controller.
    void ScreenPressed();
};

}  // namespace game
