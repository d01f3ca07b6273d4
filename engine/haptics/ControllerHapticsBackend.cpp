/*
 * Turns each haptic request into a span of constant pulses and plays them one by one on an SDL
 * controller. play() first makes sure a controller is open, then loads the pattern and starts its
 * first pulse; advance() counts wait_ down and starts the rest. The controller is looked for only
 * in connect(), which also starts the SDL subsystem when needed, so a request made without a
 * controller is dropped, not kept for later.
 */
#include "engine/haptics/ControllerHapticsBackend.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {

namespace {

// Visits a request with one lambda per kind.
template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
// Spelled out for compilers without deduction for aggregates.
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

using Pulse = ControllerHapticsBackend::Pulse;

// The feel of each request, tuned by hand on a controller.
constexpr Pulse kSoftImpact[] = {{0.15f, 0.35f, 0.04f, 0.0f}};
constexpr Pulse kMediumImpact[] = {{0.4f, 0.6f, 0.06f, 0.0f}};
constexpr Pulse kHeavyImpact[] = {{0.9f, 0.8f, 0.09f, 0.0f}};
// Values are low, high, seconds and pause, so the pulses start at 0, 0.15 and 0.3 s and the last
// ends at 0.5 s.
constexpr Pulse kFailure[] = {
    {0.7f, 0.4f, 0.08f, 0.07f}, {0.7f, 0.4f, 0.08f, 0.07f}, {1.0f, 0.6f, 0.2f, 0.0f}};
constexpr Pulse kPop[] = {{0.5f, 0.7f, 0.03f, 0.0f}};
constexpr Pulse kPeek[] = {{0.2f, 0.5f, 0.02f, 0.0f}};
constexpr Pulse kDefault[] = {{1.0f, 1.0f, 0.4f, 0.0f}};

std::span<const Pulse> presetPattern(HapticPreset preset) {
    switch (preset) {
        case HapticPreset::SoftImpact:
            return kSoftImpact;
        case HapticPreset::MediumImpact:
            return kMediumImpact;
        case HapticPreset::HeavyImpact:
            return kHeavyImpact;
        case HapticPreset::Failure:
            return kFailure;
    }
    // Reached only by a value outside the enum; the empty span makes advance() return at once.
    return {};
}

std::span<const Pulse> vibrationPattern(Vibration vibration) {
    switch (vibration) {
        case Vibration::Pop:
            return kPop;
        case Vibration::Peek:
            return kPeek;
        case Vibration::Default:
            return kDefault;
    }
    return {};
}

// Maps [0, 1] onto SDL's 16-bit motor range, clamping first so the cast cannot wrap: 0.5 gives
// 32768 and 1.5 gives 65535.
Uint16 strength(float level) {
    return static_cast<Uint16>(std::lround(std::clamp(level, 0.0f, 1.0f) * 0xFFFF));
}

}  // namespace

// The controller is closed before its subsystem goes down, and the subsystem is quit only if this
// object started it.
ControllerHapticsBackend::~ControllerHapticsBackend() {
    if (controller_ != nullptr) {
        SDL_GameControllerClose(controller_);
    }
    if (started_) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
}

// The spans point at constants with static lifetime, so pulses_ can keep one across frames.
std::span<const Pulse> ControllerHapticsBackend::pattern(const HapticRequest& request) {
    return std::visit(Overloaded{[](HapticPreset p) { return presetPattern(p); },
                                 [](Vibration v) { return vibrationPattern(v); }},
                      request);
}

// ==== Patterns ===============================================================

void ControllerHapticsBackend::play(const HapticRequest& request) {
    if (!connect()) {
        return;
    }
    pulses_ = pattern(request);
    next_ = 0;
    wait_ = 0.0f;
    // With wait_ at zero, advancing by nothing starts the first pulse now and not on the next
    // frame.
    advance(0.0f);
}

void ControllerHapticsBackend::advance(float realSeconds) {
    if (next_ >= pulses_.size()) {
        return;
    }
    wait_ -= realSeconds;
    // Adding to wait_ instead of resetting it carries a frame's overshoot into the next gap, so
    // patterns don't drift. After a failure's first pulse wait_ is 0.15; two frames of 0.1 s bring
    // it to -0.05, the second pulse starts and wait_ becomes 0.1.
    while (wait_ <= 0.0f && next_ < pulses_.size()) {
        const Pulse& pulse = pulses_[next_++];
        rumble(pulse);
        wait_ += pulse.seconds + pulse.pause;
    }
}

void ControllerHapticsBackend::rumble(const Pulse& pulse) {
    // connect() may have dropped the controller while a pattern was still running; its remaining
    // pulses then pass silently.
    if (controller_ == nullptr) {
        return;
    }
    // SDL stops the motors itself after this many milliseconds, so a pause needs no stop call:
    // 0.08 s becomes 80.
    const auto ms = static_cast<Uint32>(std::lround(pulse.seconds * 1000.0f));
    if (SDL_GameControllerRumble(controller_, strength(pulse.low), strength(pulse.high), ms) != 0) {
        log_.error(std::string("Haptics: the controller refused to rumble (") + SDL_GetError() +
                   "); check that it is still connected");
    }
}

// ==== Controller =============================================================

bool ControllerHapticsBackend::startSubsystem() {
    // After either outcome the stored result is returned, so a failed start is neither retried nor
    // logged again.
    if (started_ || startFailed_) {
        return started_;
    }
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        startFailed_ = true;
        log_.info(std::string("Haptics: the game controller subsystem would not start (") +
                  SDL_GetError() + "); haptics do nothing");
        return false;
    }
    started_ = true;
    return true;
}

bool ControllerHapticsBackend::connect() {
    if (controller_ != nullptr && SDL_GameControllerGetAttached(controller_) == SDL_TRUE) {
        return true;
    }
    if (controller_ != nullptr) {
        SDL_GameControllerClose(controller_);
        // The search loop below runs only while this is null, so the stale handle has to be
        // cleared first.
        controller_ = nullptr;
        log_.info("Haptics: the game controller was disconnected");
    }
    if (!startSubsystem()) {
        return false;
    }
    // Picks up controllers plugged in since the last look, even if nobody pumps events.
    SDL_GameControllerUpdate();
    for (int i = 0; i < SDL_NumJoysticks() && controller_ == nullptr; ++i) {
        if (SDL_IsGameController(i) != SDL_TRUE) {
            continue;
        }
        SDL_GameController* candidate = SDL_GameControllerOpen(i);
        if (candidate != nullptr && SDL_GameControllerHasRumble(candidate) == SDL_TRUE) {
            controller_ = candidate;
        } else if (candidate != nullptr) {
            // A controller without rumble is closed again to balance the open, and the search goes
            // on.
            SDL_GameControllerClose(candidate);
        }
    }
    if (controller_ != nullptr) {
        const char* name = SDL_GameControllerName(controller_);
        log_.info(std::string("Haptics: rumble on the game controller '") +
                  (name ? name : "unnamed") + "'");
        return true;
    }
    if (!noneLogged_) {
        log_.info(
            "Haptics: no game controller with rumble is connected; haptics do nothing "
            "until one is plugged in");
        noneLogged_ = true;
    }
    return false;
}

}  // namespace engine
