// SettingsPanel: the overlay that switches sound and vibration on and off, stores
// the choice and returns to the screen it was opened from (start, level completed,
// game over or pause). Game time stands still while it is shown. A setting counts
// as off only when it reads "Disabled"; anything else, a missing key included,
// shows as on.
#pragma once

#include <memory>
#include <string_view>

#include "engine/assets/FieldTable.h"
#include "engine/core/Event.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "game/ui/Panel.h"

namespace game {

class SettingsPanel final : public Panel {
    ENGINE_COMPONENT(SettingsPanel)

  public:
    engine::Ref<engine::Button> soundButton;            // switches the sound
    engine::Ref<engine::Button> vibrationButton;        // switches the vibration
    engine::Ref<engine::Button> closeButton;            // returns to the screen under the settings
    std::shared_ptr<engine::Sprite> soundOnImage;       // sound button while on
    std::shared_ptr<engine::Sprite> soundOffImage;      // sound button while off
    std::shared_ptr<engine::Sprite> vibrationOnImage;   // vibration button while on
    std::shared_ptr<engine::Sprite> vibrationOffImage;  // vibration button while off

    static inline engine::Event<> OnSoundButtonPressed;      // after the sound switched
    static inline engine::Event<> OnVibrationButtonPressed;  // after the vibration switched
    static inline engine::Event<> OnCloseButtonPressed;      // after returning

    // Fields of scene files, named as the members above.
    static void describe(engine::FieldTable<SettingsPanel>& f);

    // Wires the three buttons.
    void Initialize() override;
    // Switches the sound, then raises OnSoundButtonPressed.
    void SoundButtonClicked();
    // Switches the vibration, then raises OnVibrationButtonPressed.
    void VibrationButtonClicked();
    // Returns to the screen under the settings, then raises OnCloseButtonPressed.
    void CloseButtonClicked();
    // Flips the stored sound setting, its picture and the global volume; saves.
    void SoundToggle();
    // Flips the stored vibration setting and its picture; saves.
    void VibrationToggle();
    // Shows each toggle's on or off picture for the stored settings.
    void SetToggleButtons();

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    // Flips the text setting under `key`; true when it is now on.
    bool Toggle(std::string_view key);
    // Shows `sprite` on the image of `button`'s own object.
    static void ShowPicture(const engine::Ref<engine::Button>& button,
                            const std::shared_ptr<engine::Sprite>& sprite);
};

}  // namespace game
