// Morrow: the game's one entry point for haptic feedback. Every vibration asked
// for by gameplay or UI passes through here, so the player's vibration setting is
// honoured in one place: unless the settings-store text under "Vibration" is
// exactly "Enabled", a request does nothing (a missing key means off). Presets
// are played where the device supports them, a plain vibration elsewhere.
//
// Design note. The repeating once-per-second vibration keeps its state in static
// fields (at most one such routine runs at a time: each call stops the previous
// one). The routine runs on the scene's routine host, the game controller (see
// RoutineHost.h), so it ends with its scene.
#pragma once

#include "engine/haptics/HapticRequest.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/WorldStatic.h"

namespace engine {
class World;
}

namespace MorrowSDK {

class Morrow {
  public:
    // Strength of the repeating vibration.
    enum class VibrationState { Soft = 0, Medium = 1, Hard = 2 };

    Morrow() = delete;

    // Soft impact; a short pop where presets are not supported.
    static void VibrateSoft(engine::World& world);
    // Medium impact; a peek vibration where presets are not supported.
    static void VibrateMedium(engine::World& world);
    // Heavy impact; a peek vibration where presets are not supported.
    static void VibrateHard(engine::World& world);
    // The failure pattern; a peek vibration where presets are not supported.
    static void VibrateThreeTimes(engine::World& world);
    // The preset `type`; the default vibration where presets are not supported.
    static void VibrateAType(engine::World& world, engine::HapticPreset type);
    // Starts (run true) or stops the once-per-second vibration of strength
    // `vibrationType`; the first one comes at once.
    static void VibrationPerSecond(engine::World& world, bool run,
                                   VibrationState vibrationType = VibrationState::Soft);
    // True while the pointer is over a UI widget.
    static bool IsMouseOnUI(engine::World& world);

  private:
    // Plays `preset`, or `fallback` without preset support, when vibration is enabled.
    static void Vibrate(engine::World& world, engine::HapticPreset preset,
                        engine::Vibration fallback);
    // Vibrates once a second at currentVibrationType while vibrateBool holds.
    static engine::Routine VibrateEverySecond(engine::World& world);

    // ==== State of the per-second vibration ====
    static inline const engine::WaitSeconds secondForVibration{1.0f};  // every step waits on it
    // Whether the routine keeps vibrating.
    static inline engine::WorldStatic<bool> vibrateBool = false;
    // The running routine.
    static inline engine::WorldStatic<engine::RoutineHandle> vibrationRoutine;
    // Where it runs.
    static inline engine::WorldStatic<engine::Ref<engine::Component>> vibrationRoutineHost;
    static inline engine::WorldStatic<VibrationState> currentVibrationType = VibrationState::Soft;
};

}  // namespace MorrowSDK
