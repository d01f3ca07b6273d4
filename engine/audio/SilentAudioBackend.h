// SilentAudioBackend: plays nothing, but keeps time as if it did: a voice reports
// playing for its clip's length divided by its pitch (a 1 s clip at pitch 2 plays
// for 0.5 s), counted in the real seconds the audio system passes to advance().
// Used by tests, headless runs and machines without a sound device.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class SilentAudioBackend final : public AudioBackend {
  public:
    SilentAudioBackend();

    const char* name() const override { return "silent"; }
    VoiceId play(const AudioClip& clip, const VoiceSettings& settings) override;
    void update(VoiceId voice, const VoiceSettings& settings) override;
    void stop(VoiceId voice) override;
    bool isPlaying(VoiceId voice) const override;
    void setListener(const ListenerSettings& listener) override { listener_ = listener; }
    void advance(float realSeconds) override;

    // The listener as last set (tests check what reached the backend).
    const ListenerSettings& listener() const { return listener_; }
    // The settings each playing voice was last given, in slot order.
    std::vector<VoiceSettings> playing() const;

  private:
    struct Voice {
        VoiceSettings settings;
        float remaining = 0.0f;  // clip seconds left to play
        uint32_t generation = 0;
        bool playing = false;
    };

    Voice* find(VoiceId voice);
    const Voice* find(VoiceId voice) const;

    std::vector<Voice> voices_;
    std::vector<std::size_t> free_;
    ListenerSettings listener_;
};

}  // namespace engine
