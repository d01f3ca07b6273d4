/*
 * Simulates playback by counting down clip seconds. play() fills a slot and returns its id,
 * advance() uses up the time, and a voice that runs out or is stopped puts its slot on free_ for a
 * later play(). find() matches only playing voices, so ids of finished sounds have no effect.
 */
#include "engine/audio/SilentAudioBackend.h"

#include "engine/audio/AudioClip.h"

namespace engine {

SilentAudioBackend::SilentAudioBackend() {
    voices_.reserve(kVoiceRoom);
    free_.reserve(kVoiceRoom);
}

VoiceId SilentAudioBackend::play(const AudioClip& clip, const VoiceSettings& settings) {
    if (clip.length() <= 0.0f) {
        return {};
    }
    // Assumes a new slot at the end; the most recently freed slot is taken instead when there is
    // one.
    std::size_t slot = voices_.size();
    if (free_.empty()) {
        voices_.emplace_back();
    } else {
        slot = free_.back();
        free_.pop_back();
    }
    Voice& v = voices_[slot];
    v.settings = settings;
    v.remaining = clip.length();
    v.generation += 1;
    v.playing = true;
    return {static_cast<uint32_t>(slot + 1), v.generation};
}

void SilentAudioBackend::update(VoiceId voice, const VoiceSettings& settings) {
    if (Voice* v = find(voice)) {
        v->settings = settings;
    }
}

void SilentAudioBackend::stop(VoiceId voice) {
    if (Voice* v = find(voice)) {
        v->playing = false;
        // find() returned a playing voice, so its slot is not on free_ yet. A second stop() with
        // the same id finds nothing and cannot list the slot twice.
        free_.push_back(voice.slot1 - 1);
    }
}

bool SilentAudioBackend::isPlaying(VoiceId voice) const {
    return find(voice) != nullptr;
}

std::vector<VoiceSettings> SilentAudioBackend::playing() const {
    std::vector<VoiceSettings> out;
    for (const Voice& v : voices_) {
        if (v.playing) {
            out.push_back(v.settings);
        }
    }
    return out;
}

void SilentAudioBackend::advance(float realSeconds) {
    for (std::size_t i = 0; i < voices_.size(); ++i) {
        Voice& v = voices_[i];
        if (!v.playing) {
            continue;
        }
        // Pitch speeds playback up: the clip is used up `pitch` times as fast.
        v.remaining -= realSeconds * v.settings.pitch;
        if (v.remaining <= 0.0f) {
            v.playing = false;
            free_.push_back(i);
        }
    }
}

SilentAudioBackend::Voice* SilentAudioBackend::find(VoiceId voice) {
    // The cast removes only the const added on this line, since this overload runs on a non-const
    // object.
    return const_cast<Voice*>(static_cast<const SilentAudioBackend*>(this)->find(voice));
}

const SilentAudioBackend::Voice* SilentAudioBackend::find(VoiceId voice) const {
    if (!voice.isSet() || voice.slot1 > voices_.size()) {
        return nullptr;
    }
    const Voice& v = voices_[voice.slot1 - 1];
    return v.playing && v.generation == voice.generation ? &v : nullptr;
}

}  // namespace engine
