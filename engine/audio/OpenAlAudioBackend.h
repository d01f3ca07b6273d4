// OpenAlAudioBackend: plays voices on a sound device through OpenAL.
//
// Design note. Each voice owns one OpenAL source and one buffer, and a clip's
// samples are uploaded into the voice's buffer when it starts. The game's clips are
// a fraction of a second, so the copy costs microseconds, and no buffer ever
// outlives its clip or keeps playing samples the clip has since re-rendered. At
// most kMaxVoices sound at once; a new sound beyond that takes over the voice that
// started longest ago. Distance does not fade sounds (the game sets each source's
// volume); positions only place them left and right of the listener. One device is
// open per process at a time (OpenAL has one current context).
#pragma once

#include <AL/al.h>
#include <AL/alc.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Log.h"

namespace engine {

class OpenAlAudioBackend final : public AudioBackend {
  public:
    // Most voices sounding at once.
    static constexpr std::size_t kMaxVoices = kVoiceRoom;

    // Opens the device called `deviceName` (empty: the system's default). Null when
    // there is none, with `problem` saying what failed. `log` must outlive the backend.
    static std::unique_ptr<OpenAlAudioBackend> open(const std::string& deviceName, Log& log,
                                                    std::string& problem);
    ~OpenAlAudioBackend() override;
    OpenAlAudioBackend(const OpenAlAudioBackend&) = delete;
    OpenAlAudioBackend& operator=(const OpenAlAudioBackend&) = delete;

    const char* name() const override { return "OpenAL"; }
    VoiceId play(const AudioClip& clip, const VoiceSettings& settings) override;
    void update(VoiceId voice, const VoiceSettings& settings) override;
    void stop(VoiceId voice) override;
    bool isPlaying(VoiceId voice) const override;
    void setListener(const ListenerSettings& listener) override;

  private:
    struct Voice {
        ALuint source = 0;
        ALuint buffer = 0;
        uint32_t generation = 0;
        uint64_t startedAt = 0;  // play count when it started, for taking over the oldest
    };

    OpenAlAudioBackend(ALCdevice* device, ALCcontext* context, Log& log);
    const Voice* find(VoiceId voice) const;
    bool sounding(const Voice& voice) const;
    // A voice free to start a new sound, or null when none can be had.
    Voice* pickVoice();

    ALCdevice* device_;
    ALCcontext* context_;
    Log& log_;
    std::vector<Voice> voices_;
    uint64_t plays_ = 0;
};

}  // namespace engine
