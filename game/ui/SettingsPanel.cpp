/*
 * Keeps the stored sound and vibration settings, the button pictures and the listener volume in
 * step. A click flips the stored text through Toggle, updates the picture, saves, and then raises
 * the event. Each time the panel is enabled the pictures are read from the store again. Time is
 * stopped and restarted by the enable and disable hooks.
 */
#include "game/ui/SettingsPanel.h"

#include "engine/audio/Audio.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Image.h"
#include "game/core/Data.h"
#include "game/ui/PanelManager.h"

namespace game {

void SettingsPanel::describe(engine::FieldTable<SettingsPanel>& f) {
    f.field("soundButton", &SettingsPanel::soundButton);
    f.field("vibrationButton", &SettingsPanel::vibrationButton);
    f.field("closeButton", &SettingsPanel::closeButton);
    f.field("soundOnImage", &SettingsPanel::soundOnImage);
    f.field("soundOffImage", &SettingsPanel::soundOffImage);
    f.field("vibrationOnImage", &SettingsPanel::vibrationOnImage);
    f.field("vibrationOffImage", &SettingsPanel::vibrationOffImage);
}

void SettingsPanel::Initialize() {
    // Each button is optional: an empty reference just leaves that control without a handler.
    if (engine::Button* sound = soundButton.get()) {
        sound->onClick().add(this, &SettingsPanel::SoundButtonClicked);
    }
    if (engine::Button* vibration = vibrationButton.get()) {
        vibration->onClick().add(this, &SettingsPanel::VibrationButtonClicked);
    }
    if (engine::Button* close = closeButton.get()) {
        close->onClick().add(this, &SettingsPanel::CloseButtonClicked);
    }
}

void SettingsPanel::SoundButtonClicked() {
    SoundToggle();
    OnSoundButtonPressed.raise();
}

void SettingsPanel::VibrationButtonClicked() {
    VibrationToggle();
    OnVibrationButtonPressed.raise();
}

void SettingsPanel::CloseButtonClicked() {
    // The panel switch comes before the event, so subscribers run once the history has been
    // popped.
    PanelManager::ShowLastPanelOnHistory();
    OnCloseButtonPressed.raise();
}

void SettingsPanel::SoundToggle() {
    const bool on = Toggle(Data::Sound);
    ShowPicture(soundButton, on ? soundOnImage : soundOffImage);
    // The volume changes at once, so the player hears the choice while the panel is open. When the
    // settings were opened from the pause, that panel mutes the game again as it returns.
    engine::Audio::of(world()).setListenerVolume(on ? 1.0f : 0.0f);
    world().store().flush();
}

void SettingsPanel::VibrationToggle() {
    const bool on = Toggle(Data::Vibration);
    ShowPicture(vibrationButton, on ? vibrationOnImage : vibrationOffImage);
    world().store().flush();
}

void SettingsPanel::SetToggleButtons() {
    engine::SettingsStore& store = world().store();
    // Compares with "Disabled", as Toggle does, so the picture and the next click agree on what a
    // missing key means.
    const bool soundOff = store.getString(Data::Sound) == Data::Disabled;
    const bool vibrationOff = store.getString(Data::Vibration) == Data::Disabled;
    ShowPicture(soundButton, soundOff ? soundOffImage : soundOnImage);
    ShowPicture(vibrationButton, vibrationOff ? vibrationOffImage : vibrationOnImage);
}

void SettingsPanel::onEnable() {
    // When the pause opens the settings, hiding it sets the time scale to 1 first; this then stops
    // time again. The hide must therefore come before the show.
    world().time().setTimeScale(0.0f);
    SetToggleButtons();
}

void SettingsPanel::onDisable() {
    // Runs on the way back to the pause as well, whose own onEnable then sets the scale to 0
    // again.
    world().time().setTimeScale(1.0f);
}

bool SettingsPanel::Toggle(std::string_view key) {
    engine::SettingsStore& store = world().store();
    // The new state is on exactly when the old one was off. A missing key counts as on, so the
    // first click stores "Disabled" and returns false.
    const bool on = store.getString(key) == Data::Disabled;
    store.setString(key, on ? Data::Enabled : Data::Disabled);
    return on;
}

void SettingsPanel::ShowPicture(const engine::Ref<engine::Button>& button,
                                const std::shared_ptr<engine::Sprite>& sprite) {
    if (engine::Button* b = button.get()) {
        // The picture is looked up on the button's own object; without a button or an Image there,
        // nothing is drawn and the setting still changes.
        if (auto* image = b->object().getComponent<engine::Image>()) {
            image->setSprite(sprite);
        }
    }
}

}  // namespace game
