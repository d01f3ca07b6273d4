// Haptics: the world's vibration service. The game asks for a preset pattern
// where the device supports presets and for a plain vibration elsewhere:
//
//     Haptics& h = Haptics::of(world);
//     if (h.supportsPresets()) h.play(HapticPreset::MediumImpact); else h.vibrate(Vibration::Pop);
//
// The world starts with the recording backend (tests, headless runs); the app
// calls useGameController(). Timed patterns move on by real time at the start of
// each frame (onInput), so they keep their feel while game time is paused.
#pragma once

#include <memory>

#include "engine/haptics/HapticRequest.h"
#include "engine/haptics/HapticsBackend.h"
#include "engine/scene/System.h"

namespace engine {

class World;

class Haptics final : public System {
  public:
    // The world's haptics, added (recording) on first use.
    static Haptics& of(World& world);
    // Haptics for `world` on the recording backend (use Haptics::of).
    explicit Haptics(World& world);

    // Drives a connected game controller's rumble from now on.
    void useGameController();
    // Replaces the backend.
    void setBackend(std::unique_ptr<HapticsBackend> backend) { backend_ = std::move(backend); }
    // The backend requests go to.
    HapticsBackend& backend() { return *backend_; }

    // True when presets come out as distinct patterns on this device.
    bool supportsPresets() { return backend_->supportsPresets(); }
    // Plays a preset pattern.
    void play(HapticPreset preset) { backend_->play(preset); }
    // Plays a plain vibration.
    void vibrate(Vibration vibration = Vibration::Default) { backend_->play(vibration); }

    // Moves timed patterns on by the frame's real duration.
    void onInput(World& world) override;

  private:
    World& world_;
    std::unique_ptr<HapticsBackend> backend_;
};

}  // namespace engine
