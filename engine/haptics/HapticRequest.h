// HapticRequest: one thing the game asks the haptics to play: a preset pattern
// (on devices that can render them) or a plain vibration (everywhere).
#pragma once

#include <variant>

namespace engine {

// Patterns for game moments; check Haptics::supportsPresets before relying on them.
enum class HapticPreset { SoftImpact, MediumImpact, HeavyImpact, Failure };

// Plain vibrations every device can give.
enum class Vibration {
    Pop,     // a short, firm tap
    Peek,    // a lighter, shorter tap
    Default  // the standard buzz, a little under half a second
};

// Either kind of request, as a backend receives it.
using HapticRequest = std::variant<HapticPreset, Vibration>;

}  // namespace engine
