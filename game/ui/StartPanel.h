// StartPanel: the main panel shown before a level starts. It shows the banked
// money and the level number, starts the level the moment the pointer goes down
// on its start area, opens the settings and, when switched on, the developer page.
// While it is enabled it also hosts the gameplay panel's hand evolve slider,
// which goes back under the gameplay panel when the start panel is disabled.
//
// Design note: the hand evolve slider. On its first frame the panel replays the
// bought hand upgrades into the slider at once: two units per purchase beyond the
// first-run value, as much as each purchase poured, so the evolution a player
// bought is the one the next scene shows. Every level-up of that replay raises
// OnHandLevelChangedInitialize so the hand restores its evolution quietly. A hand
// upgrade bought while the panel is enabled pours two units in over 0.2 s, raising
// OnHandLevelChanged at each level-up, and bounces the slider once (purchases
// during a bounce share it).
#pragma once

#include "engine/assets/FieldTable.h"
#include "engine/core/Event.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Text.h"
#include "game/ui/Panel.h"

namespace game {

class SliderController;

class StartPanel final : public Panel {
    ENGINE_COMPONENT(StartPanel)

  public:
    // ==== Widgets (scene data) ====
    engine::Ref<engine::SceneObject> level;             // holder of the level text
    engine::Ref<engine::Text> levelText;                // "Level " and the level number
    engine::Ref<engine::EventTrigger> startGameButton;  // the start area (pointer down)
    engine::Ref<engine::Button> settingsButton;         // opens the settings panel
    engine::Ref<engine::SceneObject> collectable;       // money display
    engine::Ref<engine::Text> collectableText;          // banked money
    engine::Ref<engine::Button> developerPage;          // opens the developer page
    engine::Ref<engine::SceneObject> variableManager;   // the developer page, inactive until opened

    // ==== Flags (scene data) ====
    bool activateCollectable = false;    // show the money display
    bool activateSettingButton = false;  // show the settings button
    bool activateShowLevelText = false;  // show the level text
    bool activateDeveloperPage = false;  // show the developer page button

    // ==== Static events ====
    static inline engine::Event<> OnStartPanelShown;        // end of the base show
    static inline engine::Event<> OnStartPanelHide;         // after the base hide
    static inline engine::Event<> OnLevelStarted;           // after the switch to gameplay
    static inline engine::Event<> OnSettingsButtonPressed;  // after the settings panel is shown
    // Each level-up of the start-up replay, with the new shown slider level.
    static inline engine::Event<int> OnHandLevelChangedInitialize;
    // Each level-up of a bought hand upgrade, with the new shown slider level.
    static inline engine::Event<int> OnHandLevelChanged;

    // ==== Run time ====
    engine::TweenHandle sliderScaleTween;  // the slider's bounce while it runs; empty otherwise

    // Fields of scene files, named as the members above.
    static void describe(engine::FieldTable<StartPanel>& f);

    // ==== Panel ====
    // Subscribes the money label and wires the start area and the buttons.
    void Initialize() override;
    int32_t role() const override { return startPanel; }
    // Shows the panel, raises OnStartPanelShown and refreshes its widgets.
    void Show() override;
    // Hides the panel and raises OnStartPanelHide.
    void Hide() override;

    // ==== Buttons and labels ====
    // Switches to the gameplay panel, reports the level start, raises OnLevelStarted.
    void StartGameButtonClicked();
    // Opens the settings over this panel, then raises OnSettingsButtonPressed.
    void SettingButtonClicked();
    // Opens the developer page.
    void ActivateDeveloperPage();
    // The money label: the banked money, compact.
    void SetCollectableText();

    // ==== Hand evolve slider ====
    // Replays the stored hand upgrades into the slider, at once.
    void InitializeHandEvolveSlider();
    // A hand upgrade was bought: stores it, pours it into the slider, bounces it.
    void HandleHandLevelUpgradeBought();
    // A level-up of the start-up replay: raises OnHandLevelChangedInitialize.
    void HandleSliderFillOnInitialize(int newLevel);
    // A level-up of a bought upgrade: raises OnHandLevelChanged.
    void HandleSliderFillOnUpgradeBought(int newLevel);
    // Units the start-up replay pours for a stored "HandUpgradeLevel": exactly
    // what the purchases poured, so a bought evolution survives the next scene.
    static float ReplayedUnits(int handUpgradeLevel);

  protected:
    void onEnable() override;
    void onDisable() override;
    void onFirstFrame() override;
    void onDestroy() override;

  private:
    // The slider component of the gameplay panel's hand evolve slider, or null.
    static SliderController* HandSlider();
    // Moves the gameplay panel's hand evolve slider under `home`'s first child.
    void MoveHandEvolveSlider(engine::SceneObject& home);
};

}  // namespace game
