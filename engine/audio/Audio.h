// Audio: the world's sound system. It owns the backend that plays sounds, the
// global listener volume and the object the listener follows, and keeps every
// playing audio source in step with the backend.
//
// Design note. The world starts silent: Audio::of gives the silent backend, which
// tests and headless runs keep. The app calls openDevice(); when no sound device
// can be opened the silent backend stays and the log says so once.
//
// Timing. At the start of each frame (onInput) the backend is moved on by that
// frame's real, unscaled duration: sounds keep playing while game time is paused,
// and a sound started during a frame has sounded one frame's time when the next
// frame begins. At the end of the frame (onEndFrame), once every component has
// moved, each playing source's volume, pitch and world position and the listener
// are handed to the backend, and sources whose sound has ended are let go.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/System.h"

namespace engine {

class AudioSource;
class World;

class Audio final : public System {
  public:
    // The world's audio system, added (silent) on first use.
    static Audio& of(World& world);
    // A silent audio system for `world` (use Audio::of).
    explicit Audio(World& world);

    // Plays through the sound device called `deviceName` (empty: the system's
    // default). False when there is none: the current backend stays, and the first
    // such failure is logged.
    bool openDevice(const std::string& deviceName = {});
    // Replaces the backend; sounds playing on the old one stop.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    // The backend sounds play on.
    AudioBackend& backend() { return *backend_; }

    // The global volume in [0, 1] applied on top of every source.
    float listenerVolume() const { return listenerVolume_; }
    // Sets the global volume (clamped to [0, 1]).
    void setListenerVolume(float volume);
    // The listener follows this object (the camera); none: it stays at the origin facing +z.
    void setListenerObject(Ref<SceneObject> object) { listenerObject_ = object; }

    // Starts `source`'s clip from the beginning (AudioSource::play).
    void play(AudioSource& source);
    // Stops `source` at once (AudioSource::stop).
    void stop(AudioSource& source);
    // True while `source`'s sound is playing.
    bool isPlaying(const AudioSource& source) const;

    // Moves the backend on by the frame's real duration.
    void onInput(World& world) override;
    // Hands playing sources and the listener to the backend; lets ended sources go.
    void onEndFrame(World& world) override;

  private:
    static VoiceSettings settingsOf(const AudioSource& source);
    ListenerSettings listenerSettings() const;

    World& world_;
    std::unique_ptr<AudioBackend> backend_;
    std::vector<Ref<AudioSource>> playing_;  // every source that holds a voice
    float listenerVolume_ = 1.0f;
    Ref<SceneObject> listenerObject_;
    bool deviceFailureLogged_ = false;
};

}  // namespace engine
