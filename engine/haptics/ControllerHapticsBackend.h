// ControllerHapticsBackend: plays haptics on a connected game controller's rumble
// motors through SDL's game controller interface.
//
// Design note. SDL's game controller subsystem starts on the first request (or
// supportsPresets query), not at start-up, so a game that never vibrates never
// touches it. Each request is a pattern of rumble pulses (strengths of the low and
// high frequency motors and a length); pulses after the first start as advance()
// moves real time on. When no controller with rumble is connected the requests do
// nothing, and the log says so once; the next request looks again, so a
// controller plugged in later is picked up.
#pragma once

#include <SDL2/SDL_gamecontroller.h>

#include <cstddef>
#include <span>

#include "engine/core/Log.h"
#include "engine/haptics/HapticsBackend.h"

namespace engine {

class ControllerHapticsBackend final : public HapticsBackend {
  public:
    // One pulse of a pattern.
    struct Pulse {
        float low = 0.0f;      // low-frequency motor strength in [0, 1]
        float high = 0.0f;     // high-frequency motor strength in [0, 1]
        float seconds = 0.0f;  // how long the motors run
        float pause = 0.0f;    // quiet time before the next pulse
    };

    // A backend logging to `log`, which must outlive it.
    explicit ControllerHapticsBackend(Log& log) : log_(log) {}
    ~ControllerHapticsBackend() override;
    ControllerHapticsBackend(const ControllerHapticsBackend&) = delete;
    ControllerHapticsBackend& operator=(const ControllerHapticsBackend&) = delete;

    const char* name() const override { return "game controller"; }
    bool supportsPresets() override { return connect(); }
    void play(const HapticRequest& request) override;
    void advance(float realSeconds) override;

  private:
    // The pulses `request` plays (a constant table: playing allocates nothing).
    static std::span<const Pulse> pattern(const HapticRequest& request);
    // True when a controller with rumble is open (starting SDL and looking for one if not).
    bool connect();
    bool startSubsystem();
    void rumble(const Pulse& pulse);

    Log& log_;
    SDL_GameController* controller_ = nullptr;
    bool started_ = false;           // the SDL subsystem is up
    bool startFailed_ = false;       // it would not start: never try again
    bool noneLogged_ = false;        // "no controller" was said already
    std::span<const Pulse> pulses_;  // the pattern in progress
    std::size_t next_ = 0;           // its next pulse
    float wait_ = 0.0f;              // seconds until that pulse
};

}  // namespace engine
