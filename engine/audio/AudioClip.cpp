/*
 * Renders a clip's PCM on demand and caches it beside a copy of the description it came from, so
 * samples() and length() both follow later field changes.
 */
#include "engine/audio/AudioClip.h"

namespace engine {

void AudioClip::describe(FieldTable<AudioClip>& f) {
    f.field("waveform", &SynthDescription::waveform);
    f.field("startFrequency", &SynthDescription::startFrequency);
    f.field("endFrequency", &SynthDescription::endFrequency);
    f.field("duration", &SynthDescription::duration);
    f.field("attack", &SynthDescription::attack);
    f.field("decay", &SynthDescription::decay);
    f.field("volume", &SynthDescription::volume);
}

const std::vector<int16_t>& AudioClip::samples() const {
    const SynthDescription& now = *this;
    // hasSamples_ covers a new clip whose description equals the default rendered_, which the
    // comparison alone would take as already rendered.
    if (!hasSamples_ || rendered_ != now) {
        samples_ = Synth::render(now);
        rendered_ = now;
        hasSamples_ = true;
    }
    return samples_;
}

float AudioClip::length() const {
    return static_cast<float>(samples().size()) / static_cast<float>(sampleRate());
}

}  // namespace engine
