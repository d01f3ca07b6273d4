/*
 * Follows what the pause and settings overlays do to the time scale, the listener volume, the
 * haptics and the stored settings, using real taps in Level 1. A tap runs a panel's handler, and
 * the effect is then read from the world, the store or the picture on the button. The volume
 * depends on both the open overlay and the stored sound setting, so the order of taps decides what
 * is expected.
 */
#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/haptics/Haptics.h"
#include "engine/haptics/RecordingHapticsBackend.h"
#include "engine/ui/Image.h"
#include "game/core/Data.h"
#include "game/helper/Morrow.h"
#include "game/ui/PanelManager.h"
#include "game/ui/SettingsPanel.h"
#include "game/ui/StartPanel.h"
#include "tests/game/ui/ShippedGame.h"

namespace {

constexpr const char* kSound = "Canvas/Settings Panel/Card/Sound Button";
constexpr const char* kVibration = "Canvas/Settings Panel/Card/Vibration Button";

// Level 1 of the shipped game, on its start panel.
struct Started : test::ShippedGame {
    game::SettingsPanel* settings = nullptr;
    Started() {
        // A constructor cannot hold an ASSERT, which returns from its function, so a failed start
        // is recorded and the code runs on.
        EXPECT_TRUE(start("Level 1"));
        // Looked up after the start, because the panel comes with the scene.
        settings = game::PanelManager::GetPanel<game::SettingsPanel>();
    }
    float volume() { return engine::Audio::of(world).listenerVolume(); }
    float timeScale() { return world.time().timeScale(); }
    // Gives the bare pointer, so the tests compare which sprite is shown and not what it looks
    // like.
    const engine::Sprite* picture(const char* button) {
        return component<engine::Image>(button)->sprite().get();
    }
};

}  // namespace

TEST(PauseAndSettings, TimeAndSoundFollowTheOverlays) {
    Started s;
    s.tap("Canvas/Start Panel/Start Area");
    struct Step {
        const char* press;
        float timeScale, volume;
    };
    // Pausing mutes, but opening the settings brings the sound back (1) so that the button can be
    // heard to work. Once it is switched off, the volume stays 0 through the close and the return
    // to play, while the time scale goes back to 1.
    const Step steps[] = {
        {"Canvas/Gameplay Panel/Pause Button", 0, 0},
        {"Canvas/Pause Panel/Safe Area/Settings Button", 0, 1},
        {kSound, 0, 0},
        {"Canvas/Settings Panel/Card/Close Button", 0, 0},
        {"Canvas/Pause Panel/Tap To Continue", 1, 0},
    };
    for (const Step& step : steps) {
        s.tap(step.press);
        EXPECT_EQ(s.timeScale(), step.timeScale) << step.press;
        EXPECT_EQ(s.volume(), step.volume) << step.press;
    }
}

TEST(PauseAndSettings, ContinuingWithTheSoundOnBringsItBack) {
    Started s;
    s.tap("Canvas/Start Panel/Start Area");
    s.tap("Canvas/Gameplay Panel/Pause Button");
    s.tap("Canvas/Pause Panel/Tap To Continue");
    EXPECT_EQ(s.volume(), 1.0f);
}

TEST(PauseAndSettings, TwoPressesOfTheSoundButtonRestoreTheSettingAndSaveEachTime) {
    Started s;
    s.tap("Canvas/Start Panel/Settings Button");
    EXPECT_EQ(s.timeScale(), 0.0f);
    EXPECT_EQ(s.picture(kSound), s.settings->soundOnImage.get());

    s.tap(kSound);
    EXPECT_EQ(s.world.store().getString(game::Data::Sound), "Disabled");
    EXPECT_EQ(s.picture(kSound), s.settings->soundOffImage.get());
    EXPECT_EQ(s.volume(), 0.0f);
    // Each press is written out at once and does not wait for a later save.
    EXPECT_FALSE(s.world.store().hasUnflushedChanges());
    s.tap(kSound);
    EXPECT_EQ(s.world.store().getString(game::Data::Sound), "Enabled");
    EXPECT_EQ(s.picture(kSound), s.settings->soundOnImage.get());
    EXPECT_EQ(s.volume(), 1.0f);
    EXPECT_FALSE(s.world.store().hasUnflushedChanges());

    s.tap("Canvas/Settings Panel/Card/Close Button");
    EXPECT_TRUE(game::PanelManager::IsPanelActive<game::StartPanel>());
    EXPECT_EQ(s.timeScale(), 1.0f);
}

TEST(PauseAndSettings, MissingSettingsShowAsOnAndVibrationOffSilencesOnlyHaptics) {
    Started s;
    auto& haptics = engine::Haptics::of(s.world);
    auto* recorded = dynamic_cast<engine::RecordingHapticsBackend*>(&haptics.backend());
    // The cast gives null for any other backend, and the requests could not be counted then.
    ASSERT_NE(recorded, nullptr);
    // Removed after the start, so nothing stored during start-up can stand in for the missing
    // settings.
    s.world.store().deleteKey(game::Data::Sound);
    s.world.store().deleteKey(game::Data::Vibration);
    s.tap("Canvas/Start Panel/Settings Button");
    EXPECT_EQ(s.picture(kSound), s.settings->soundOnImage.get());
    EXPECT_EQ(s.picture(kVibration), s.settings->vibrationOnImage.get());

    s.tap(kVibration);  // the first press stores "Disabled"
    EXPECT_EQ(s.world.store().getString(game::Data::Vibration), "Disabled");
    EXPECT_EQ(s.picture(kVibration), s.settings->vibrationOffImage.get());
    // Called directly, so the silence comes from the stored setting and not from a panel.
    MorrowSDK::Morrow::VibrateSoft(s.world);
    EXPECT_TRUE(recorded->requests().empty());
    EXPECT_EQ(s.volume(), 1.0f);

    s.tap(kVibration);
    MorrowSDK::Morrow::VibrateSoft(s.world);
    // Exactly one request: the call made while vibration was off was dropped, not kept for later.
    EXPECT_EQ(recorded->requests().size(), 1u);
}
