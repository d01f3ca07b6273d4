/*
 * Shows the game-over screen with optional money and level displays, and turns its buttons into
 * events. Initialize connects the buttons; Show then refreshes the texts from the settings store
 * each time the panel opens. The restart button only raises an event, so the restart itself is up
 * to whoever listens.
 */
#include "game/ui/GameOverPanel.h"

#include <string>

#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "game/core/Data.h"
#include "game/helper/MorrowExtensions.h"
#include "game/ui/PanelManager.h"
#include "game/ui/SettingsPanel.h"

namespace game {

void GameOverPanel::describe(engine::FieldTable<GameOverPanel>& f) {
    f.field("level", &GameOverPanel::level);
    f.field("levelText", &GameOverPanel::levelText);
    f.field("tapToRestartButton", &GameOverPanel::tapToRestartButton);
    f.field("settingsButton", &GameOverPanel::settingsButton);
    f.field("collectable", &GameOverPanel::collectable);
    f.field("collectableText", &GameOverPanel::collectableText);
    f.field("activateCollectable", &GameOverPanel::activateCollectable);
    f.field("activateShowLevelText", &GameOverPanel::activateShowLevelText);
}

void GameOverPanel::Initialize() {
    // Both buttons are optional: an unset one is skipped without a log line.
    if (engine::Button* restart = tapToRestartButton.get()) {
        restart->onClick().add(this, &GameOverPanel::TapToRestartButtonClicked);
    }
    if (engine::Button* settings = settingsButton.get()) {
        settings->onClick().add(this, &GameOverPanel::SettingButtonClicked);
    }
}

void GameOverPanel::Show() {
    Panel::Show();
    onGameOverPanelShown.raise();
    // The displays are set after the shown event has been raised, so their texts are read from the
    // store as it stands by then.
    SetActive(collectable, activateCollectable);
    if (activateCollectable) {
        SetCollectableText();
    }
    SetActive(level, activateShowLevelText);
    engine::Text* text = levelText.get();
    // The store is read only when the level display is on and has a text; with no level stored it
    // shows Level 1.
    if (activateShowLevelText && text != nullptr) {
        text->setText("Level " + std::to_string(world().store().getInt(Data::Level, 1)));
    }
}

void GameOverPanel::Hide() {
    Panel::Hide();
    onGameOverPanelHide.raise();
}

void GameOverPanel::TapToRestartButtonClicked() {
    OnRestartButtonPressed.raise();
}

void GameOverPanel::SettingButtonClicked() {
    // The settings panel is requested before the event is raised, so listeners hear of the press
    // after that request.
    PanelManager::ShowPanel<SettingsPanel>(true, true);
    onSettingsButtonPressed.raise();
}

void GameOverPanel::SetCollectableText() {
    if (engine::Text* text = collectableText.get()) {
        // The total is read anew on each call, and counts as 0 when none is stored.
        text->setText(MW_ToText(world().store().getFloat(Data::TotalCurrency, 0.0f)));
    }
}

}  // namespace game
