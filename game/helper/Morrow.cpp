/*
 * Plays haptic requests if the player's setting allows them, and runs a repeating vibration as a
 * routine. The one-shot calls only pick a preset and a fallback and then meet in Vibrate. The
 * routine uses those same calls, so it obeys the setting too, and it rereads its strength and its
 * on/off flag from static state on each pass.
 */
#include "game/helper/Morrow.h"

#include "engine/haptics/Haptics.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/UISystem.h"
#include "game/core/Data.h"
#include "game/core/RoutineHost.h"

namespace MorrowSDK {

using engine::HapticPreset;
using engine::Vibration;

void Morrow::VibrateSoft(engine::World& world) {
    Vibrate(world, HapticPreset::SoftImpact, Vibration::Pop);
}

void Morrow::VibrateMedium(engine::World& world) {
    Vibrate(world, HapticPreset::MediumImpact, Vibration::Peek);
}

void Morrow::VibrateHard(engine::World& world) {
    Vibrate(world, HapticPreset::HeavyImpact, Vibration::Peek);
}

void Morrow::VibrateThreeTimes(engine::World& world) {
    Vibrate(world, HapticPreset::Failure, Vibration::Peek);
}

void Morrow::VibrateAType(engine::World& world, HapticPreset type) {
    Vibrate(world, type, Vibration::Default);
}

void Morrow::Vibrate(engine::World& world, HapticPreset preset, Vibration fallback) {
    // Read on each request, so a changed setting also silences a repeating vibration that is
    // already under way.
    if (world.store().getString(game::Data::Vibration) != game::Data::Enabled) {
        return;
    }
    engine::Haptics& haptics = engine::Haptics::of(world);
    if (haptics.supportsPresets()) {
        haptics.play(preset);
    } else {
        haptics.vibrate(fallback);
    }
}

void Morrow::VibrationPerSecond(engine::World& world, bool run, VibrationState vibrationType) {
    vibrateBool = run;
    currentVibrationType = vibrationType;
    if (engine::Component* runningOn = vibrationRoutineHost.get(); runningOn != nullptr) {
        runningOn->stopRoutine(vibrationRoutine);
    }
    // Both are cleared before the host check, so the early return below leaves no stale handle for
    // the next call to stop.
    vibrationRoutine = engine::RoutineHandle{};
    vibrationRoutineHost = nullptr;
    engine::Component* host = game::RoutineHost::Current();
    if (host == nullptr) {
        world.log().error(
            "Morrow.VibrationPerSecond: no routine host; the game controller must register "
            "itself with RoutineHost::Register");
        return;
    }
    vibrationRoutineHost = host;
    // A call with run false gets here too: its routine finds vibrateBool false and ends without
    // vibrating.
    vibrationRoutine = host->startRoutine(VibrateEverySecond(world));
}

engine::Routine Morrow::VibrateEverySecond(engine::World& world) {
    while (vibrateBool) {
        switch (currentVibrationType) {
            case VibrationState::Soft:
                VibrateSoft(world);
                break;
            case VibrationState::Medium:
                VibrateMedium(world);
                break;
            case VibrationState::Hard:
                VibrateHard(world);
                break;
        }
        co_await secondForVibration;
    }
}

bool Morrow::IsMouseOnUI(engine::World& world) {
    return engine::UISystem::of(world).pointerOverUI();
}

}  // namespace MorrowSDK
