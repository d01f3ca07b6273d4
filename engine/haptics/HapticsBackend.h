// HapticsBackend: what turns haptic requests into vibration. The haptics system
// drives one: a game controller's rumble (the app) or the recording one (tests,
// headless runs).
#pragma once

#include "engine/haptics/HapticRequest.h"

namespace engine {

class HapticsBackend {
  public:
    virtual ~HapticsBackend() = default;
    // A short name for log lines.
    virtual const char* name() const = 0;
    // True when presets come out as distinct patterns (may look for a device first).
    virtual bool supportsPresets() = 0;
    // Plays `request` at once, replacing a pattern still in progress.
    virtual void play(const HapticRequest& request) = 0;
    // Moves patterns on by `realSeconds`; a backend without timed patterns ignores it.
    virtual void advance(float realSeconds) { (void)realSeconds; }
};

}  // namespace engine
