/*
 * Ties game time and listener volume to the panel being enabled, so showing or hiding it is enough
 * to freeze or resume play. Both buttons switch panels first and raise their event afterwards.
 * Settings is opened with push and close, so its close button leads back here.
 */
#include "game/ui/PausePanel.h"

#include "engine/audio/Audio.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "game/core/Data.h"
#include "game/ui/PanelManager.h"
#include "game/ui/SettingsPanel.h"

namespace game {

void PausePanel::describe(engine::FieldTable<PausePanel>& f) {
    f.field("tapToContinue", &PausePanel::tapToContinue);
    f.field("settingsButton", &PausePanel::settingsButton);
}

void PausePanel::Initialize() {
    if (engine::Button* resume = tapToContinue.get()) {
        resume->onClick().add(this, &PausePanel::TapToContinueButtonClicked);
    }
    if (engine::Button* settings = settingsButton.get()) {
        settings->onClick().add(this, &PausePanel::SettingButtonClicked);
    }
}

void PausePanel::TapToContinueButtonClicked() {
    PanelManager::ShowLastPanelOnHistory();
    OnTapToContinuePressed.raise();
}

void PausePanel::SettingButtonClicked() {
    PanelManager::ShowPanel<SettingsPanel>(true, true);
    OnSettingsButtonPressed.raise();
}

void PausePanel::onEnable() {
    world().time().setTimeScale(0.0f);
    engine::Audio::of(world()).setListenerVolume(0.0f);
}

void PausePanel::onDisable() {
    world().time().setTimeScale(1.0f);
    // Only a stored "Enabled" value brings the volume back, so a player who switched the sound off
    // stays in silence after the pause.
    if (world().store().getString(Data::Sound) == Data::Enabled) {
        engine::Audio::of(world()).setListenerVolume(1.0f);
    }
}

}  // namespace game
