// AudioClip: one short sound, described by its synth settings and rendered to PCM
// when its file loads.
//
// A clip is an asset, so scene files name it like any other:
//
//     { "type": "AudioClip",
//       "fields": { "waveform": 1, "startFrequency": 660, "endFrequency": 990,
//                   "duration": 0.12, "attack": 0.005, "decay": 0.08, "volume": 0.7 } }
//
// (waveform: 0 sine, 1 square, 2 triangle, 3 noise). The asset library fills the
// fields after making the clip and the clip renders its samples there (onLoaded),
// while the scene that names it loads, so no frame renders a file's sound. A value
// may change during the run, so the samples are rendered again when next asked
// for whenever the description has changed since (a clip made in code renders
// when first asked for).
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

    // True when samples() has the current description rendered and renders nothing.
    bool samplesReady() const { return hasSamples_ && rendered_ == *this; }
    // Renders the samples of the description read from the file.
    void onLoaded() override { samples(); }

  private:
    mutable std::vector<int16_t> samples_;
    mutable SynthDescription rendered_;
    mutable bool hasSamples_ = false;
};

}  // namespace engine
