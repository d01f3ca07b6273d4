#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

// A small xorshift generator: noise must not draw from the world's chance.
class NoiseSource {
  public:
    float next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_) / 2147483648.0f - 1.0f;
    }

  private:
    uint32_t state_ = 0x9e3779b9u;
};

// The value of one period shape at `phase` in [0, 1).
float shape(Waveform waveform, float phase) {
    switch (waveform) {
        case Waveform::Square:
            return phase < 0.5f ? 1.0f : -1.0f;
        case Waveform::Triangle:
            return phase < 0.5f ? 4.0f * phase - 1.0f : 3.0f - 4.0f * phase;
        default:
            return std::sin(2.0f * std::numbers::pi_v<float> * phase);
    }
}

// Rises over `attack`, falls over the last `decay` seconds; overlapping ramps multiply.
float envelope(float t, float duration, float attack, float decay) {
    float rise = attack > 0.0f ? std::min(1.0f, t / attack) : 1.0f;
    float fall = decay > 0.0f ? std::min(1.0f, (duration - t) / decay) : 1.0f;
    return std::max(0.0f, rise * fall);
}

}  // namespace

std::vector<int16_t> Synth::render(const SynthDescription& sound) {
    const float duration = std::clamp(sound.duration, 0.0f, kMaxDuration);
    const float f0 = std::clamp(sound.startFrequency, kMinFrequency, kMaxFrequency);
    const float f1 = std::clamp(sound.endFrequency, kMinFrequency, kMaxFrequency);
    const float peak = std::clamp(sound.volume, 0.0f, 1.0f) * 32767.0f;
    const auto count = static_cast<std::size_t>(std::lround(duration * kSampleRate));

    std::vector<int16_t> out(count);
    NoiseSource noise;
    float held = noise.next();
    float phase = 0.0f;
    for (std::size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / kSampleRate;
        const float step = f0 * std::pow(f1 / f0, t / duration) / kSampleRate;
        const float value = sound.waveform == Waveform::Noise ? held : shape(sound.waveform, phase);
        const float level = envelope(t, duration, sound.attack, sound.decay);
        out[i] = static_cast<int16_t>(std::lround(value * level * peak));

        const bool firstHalf = phase < 0.5f;
        phase += step;
        if (phase >= 1.0f) {
            phase -= 1.0f;
        }
        // A step is under half a period (the top frequency is below half the sample
        // rate), so flipping halves means exactly one boundary was crossed.
        if (firstHalf != (phase < 0.5f)) {
            held = noise.next();
        }
    }
    return out;
}

}  // namespace engine
