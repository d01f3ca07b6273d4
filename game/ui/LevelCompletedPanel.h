// LevelCompletedPanel: the main panel shown when a level is won. It shows the
// banked money and the level number, plays the unlock progress bar (a new picture
// every third level) and offers the next-level and settings buttons.
//
// Design note: unlocks. The bar reads the stored level, which is still the level
// just won (the game controller advances it when the next-level button is
// pressed), and the index of the next picture, "CurrentCharacter". A level that
// completes a picture stores one unlock and flushes the store at once, as every
// purchase and banked coin does, so the reward survives the game being closed on
// this panel without pressing next level. The panel is shown again whenever the
// settings panel opened from it closes; those later shows replay the same bar and
// the same picture without storing another unlock, so each completed level counts
// once.
#pragma once

#include <memory>
#include <vector>

#include "engine/assets/FieldTable.h"
#include "engine/core/Event.h"
#include "engine/render/Sprite.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/Panel.h"

namespace game {

class LevelCompletedPanel final : public Panel {
    ENGINE_COMPONENT(LevelCompletedPanel)

  public:
    // Levels per unlocked picture.
    static constexpr float kLevelsPerPicture = 3.0f;
    // Bar growth per step of the fill routine, and seconds between steps.
    static constexpr float kFillStep = 0.01f;
    static constexpr float kFillStepTime = 0.025f;

    // ==== Widgets (scene data) ====
    engine::Ref<engine::SceneObject> level;           // holder of the level text
    engine::Ref<engine::Text> levelText;              // "Level " and the level number
    engine::Ref<engine::Button> nextLevelButton;      // goes on to the next level
    engine::Ref<engine::Button> settingsButton;       // opens the settings panel
    engine::Ref<engine::Button> retryButton;          // in the layout; never wired or switched
    engine::Ref<engine::SceneObject> progressSlider;  // child 0: bar image; its child 0: percent
    std::vector<std::shared_ptr<engine::Sprite>> progressSliderImages;  // pictures, unlock order
    engine::Ref<engine::SceneObject> collectable;                       // money display
    engine::Ref<engine::Text> collectableText;                          // banked money

    // ==== Flags (scene data) ====
    bool openLevelEndProgressSlider = false;   // play the unlock progress bar
    bool activateCollectable = false;          // show the money display
    bool activateSettingButton = false;        // show the settings button
    bool activateShowLevelText = false;        // show the level text
    bool activateRetryButtonOnEditor = false;  // editor flag; nothing reads it

    // ==== Static events ====
    static inline engine::Event<> OnLevelCompletedPanelShown;  // after the bar started
    static inline engine::Event<> OnLevelCompletedPanelHide;   // after the base hide
    static inline engine::Event<> OnNextLevelButtonPressed;    // next level pressed
    static inline engine::Event<> OnSettingsButtonPressed;     // after the settings panel is shown

    // Fields of scene files, named as the members above.
    static void describe(engine::FieldTable<LevelCompletedPanel>& f);

    // ==== Panel ====
    // Wires the settings and next-level buttons.
    void Initialize() override;
    int32_t role() const override { return levelCompletedPanel; }
    // Shows the panel, plays the bar, raises OnLevelCompletedPanelShown, refreshes.
    void Show() override;
    // Hides the panel and raises OnLevelCompletedPanelHide.
    void Hide() override;

    // ==== Buttons and labels ====
    // Raises OnNextLevelButtonPressed.
    void NextLevelButtonPressed();
    // Opens the settings over this panel, then raises OnSettingsButtonPressed.
    void SettingsButtonClicked();
    // The money label: the banked money, compact.
    void SetCollectableText();
    // Plays the unlock bar for the stored level, one picture per `perLevel` levels.
    void FillProgressSlider(float perLevel);

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    engine::Routine FillRoutine(engine::Ref<engine::Image> bar, float target);

    // The level whose unlock this panel has stored (0: none yet).
    int unlockedLevel = 0;
};

}  // namespace game
