// AudioClip: one short sound, described by its synth settings and rendered to PCM
// on first use.
//
// A clip is an asset, so scene files name it like any other:
//
//     { "type": "AudioClip",
//       "fields": { "waveform": 1, "startFrequency": 660, "endFrequency": 990,
//                   "duration": 0.12, "attack": 0.005, "decay": 0.08, "volume": 0.7 } }
//
// (waveform: 0 sine, 1 square, 2 triangle, 3 noise). The asset library fills the
// fields after making the clip, and a value may change during the run, so the
// samples are rendered when first asked for and again whenever the description has
// changed since.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/FieldTable.h"
#include "engine/audio/Synth.h"

namespace engine {

class AudioClip final : public Asset, public SynthDescription {
    ENGINE_ASSET(AudioClip)

  public:
    AudioClip() = default;
    // A clip made in code from a description.
    explicit AudioClip(const SynthDescription& sound) : SynthDescription(sound) {}

    // The fields asset files may set.
    static void describe(FieldTable<AudioClip>& f);

    // Mono samples at Synth::kSampleRate, rendered from the current description.
    const std::vector<int16_t>& samples() const;
    // Samples per second.
    int sampleRate() const { return Synth::kSampleRate; }
    // Seconds the clip lasts at pitch 1.
    float length() const;

  private:
    mutable std::vector<int16_t> samples_;
    mutable SynthDescription rendered_;
    mutable bool hasSamples_ = false;
};

}  // namespace engine
