// Synth: turns a short description of a sound (waveform, frequency sweep, length,
// envelope, volume) into mono 16-bit PCM samples.
//
// Design note. The game's sounds are blips, chimes and noise bursts, so they are
// made from a few numbers rather than loaded from recordings. The sweep is
// exponential (equal musical steps per second), which is how a rising or falling
// tone sounds natural. Noise holds a new value every half period of the current
// frequency, so a sweep colours it too; its values come from a fixed seed, so a
// description always renders the same samples.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// The shape of one period of the tone.
enum class Waveform { Sine = 0, Square = 1, Triangle = 2, Noise = 3 };

// Everything that makes one synthesized sound. Out-of-range values are clamped
// when rendering (see the limits in Synth).
struct SynthDescription {
    Waveform waveform = Waveform::Sine;  // shape of the tone
    float startFrequency = 440.0f;       // Hz at the start
    float endFrequency = 440.0f;         // Hz at the end (the sweep target)
    float duration = 0.2f;               // seconds
    float attack = 0.01f;                // seconds to rise from silence to full volume
    float decay = 0.1f;                  // seconds to fall back to silence at the end
    float volume = 0.8f;                 // peak level in [0, 1]

    bool operator==(const SynthDescription&) const = default;
};

class Synth {
  public:
    static constexpr int kSampleRate = 44100;         // samples per second of every clip
    static constexpr float kMaxDuration = 10.0f;      // longest sound, seconds
    static constexpr float kMinFrequency = 20.0f;     // lowest tone, Hz
    static constexpr float kMaxFrequency = 20000.0f;  // highest tone, Hz

    // The samples of `sound` at kSampleRate: duration * kSampleRate of them.
    static std::vector<int16_t> render(const SynthDescription& sound);
};

}  // namespace engine
