// AudioBackend: what actually plays sounds. The audio system drives one backend:
// OpenAL on a real sound device (the app) or the silent one (tests, headless runs
// and machines without a device).
//
// Backends hand out voices: one playing clip each, named by a generational id so a
// stale id simply reports "not playing". Positions use the engine's axes (x right,
// y up, z forward); a backend converts them to its own.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/math/Vec3.h"

namespace engine {

class AudioClip;

// Voices the audio system and its backends make room for up front (as many as a
// sound device sounds at once), so a sound started mid-game grows no list.
inline constexpr std::size_t kVoiceRoom = 32;

// Names one voice of a backend; the default value names none.
struct VoiceId {
    uint32_t slot1 = 0;       // voice slot + 1; 0 means "no voice"
    uint32_t generation = 0;  // the slot's generation when the voice started

    bool isSet() const { return slot1 != 0; }  // true when it ever named a voice
    bool operator==(const VoiceId&) const = default;
};

// How one voice sounds right now.
struct VoiceSettings {
    float gain = 1.0f;   // in [0, 1]
    float pitch = 1.0f;  // playback speed: 2 plays an octave up in half the time
    Vec3 position;       // world position
};

// Where the player hears from, and how loud everything is.
struct ListenerSettings {
    float gain = 1.0f;               // the global volume in [0, 1]
    Vec3 position;                   // world position
    Vec3 forward = Vec3::forward();  // the direction the listener faces
    Vec3 up = Vec3::up();            // the listener's up
};

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    // A short name for log lines ("OpenAL", "silent").
    virtual const char* name() const = 0;
    // Starts `clip` from its beginning on a new voice; an unset id when it cannot.
    virtual VoiceId play(const AudioClip& clip, const VoiceSettings& settings) = 0;
    // Changes a playing voice's gain, pitch and position (a stale id is ignored).
    virtual void update(VoiceId voice, const VoiceSettings& settings) = 0;
    // Stops a voice at once (a stale id is ignored).
    virtual void stop(VoiceId voice) = 0;
    // True while the voice is still sounding.
    virtual bool isPlaying(VoiceId voice) const = 0;
    // Sets the global volume and where the listener is.
    virtual void setListener(const ListenerSettings& listener) = 0;
    // Moves time on by `realSeconds`; a sound device keeps its own time and ignores it.
    virtual void advance(float realSeconds) { (void)realSeconds; }
};

}  // namespace engine
