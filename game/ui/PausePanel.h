// PausePanel: the overlay that freezes and silences the game while it is shown;
// tap to continue returns to the screen under it through the panel manager's
// history.
#pragma once

#include "engine/assets/FieldTable.h"
#include "engine/core/Event.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "game/ui/Panel.h"

namespace game {

class PausePanel final : public Panel {
    ENGINE_COMPONENT(PausePanel)

  public:
    engine::Ref<engine::Button> tapToContinue;   // returns to the screen under the pause
    engine::Ref<engine::Button> settingsButton;  // opens the settings panel

    static inline engine::Event<> OnTapToContinuePressed;   // after returning
    static inline engine::Event<> OnSettingsButtonPressed;  // after the settings panel is shown

    // Fields of scene files: tapToContinue, settingsButton.
    static void describe(engine::FieldTable<PausePanel>& f);

    // Wires the two buttons.
    void Initialize() override;
    // Shows the screen under the pause again, then raises OnTapToContinuePressed.
    void TapToContinueButtonClicked();
    // Opens the settings over the pause, then raises OnSettingsButtonPressed.
    void SettingButtonClicked();

  protected:
    void onEnable() override;
    void onDisable() override;
};

}  // namespace game
