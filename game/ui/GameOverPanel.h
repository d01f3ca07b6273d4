// GameOverPanel: the main panel shown when a level is lost. It shows the money
// and the level number and offers tap-to-restart (the game controller reloads the
// level) and the settings. Its money label is refreshed only when it is shown.
#pragma once

#include "engine/assets/FieldTable.h"
#include "engine/core/Event.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/Panel.h"

namespace game {

class GameOverPanel final : public Panel {
    ENGINE_COMPONENT(GameOverPanel)

  public:
    // ==== Widgets (scene data) ====
    engine::Ref<engine::SceneObject> level;          // holder of the level text
    engine::Ref<engine::Text> levelText;             // "Level " and the level number
    engine::Ref<engine::Button> tapToRestartButton;  // restarts the level
    engine::Ref<engine::Button> settingsButton;      // opens the settings; state set in the scene
    engine::Ref<engine::SceneObject> collectable;    // money display
    engine::Ref<engine::Text> collectableText;       // banked money, in the plain number form

    // ==== Flags (scene data) ====
    bool activateCollectable = false;    // show the money display
    bool activateShowLevelText = false;  // show the level text

    // ==== Static events ====
    static inline engine::Event<> onGameOverPanelShown;     // end of the base show
    static inline engine::Event<> onGameOverPanelHide;      // after the base hide
    static inline engine::Event<> OnRestartButtonPressed;   // tap to restart pressed
    static inline engine::Event<> onSettingsButtonPressed;  // after the settings panel is shown

    // Fields of scene files, named as the members above.
    static void describe(engine::FieldTable<GameOverPanel>& f);

    // ==== Panel ====
    // Wires the tap-to-restart and settings buttons.
    void Initialize() override;
    int32_t role() const override { return gameOverPanel; }
    // Shows the panel, raises onGameOverPanelShown and refreshes its labels.
    void Show() override;
    // Hides the panel and raises onGameOverPanelHide.
    void Hide() override;

    // ==== Buttons and labels ====
    // Raises OnRestartButtonPressed.
    void TapToRestartButtonClicked();
    // Opens the settings over this panel, then raises onSettingsButtonPressed.
    void SettingButtonClicked();
    // The money label: the banked money as a plain number (1500, not 1.5K).
    void SetCollectableText();
};

}  // namespace game
