// AudioSource: a component that plays one clip at its object's position.
//
// Volume and pitch may change while the clip plays; the audio system passes them
// on at the end of each frame together with the object's world position. Disabling
// the source, or deactivating or destroying its object, stops it.
#pragma once

#include <memory>

#include "engine/assets/FieldTable.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

namespace engine {

class AudioSource final : public Component {
    ENGINE_COMPONENT(AudioSource)

  public:
    // The fields scene files may set.
    static void describe(FieldTable<AudioSource>& f);

    std::shared_ptr<AudioClip> clip;  // the sound it plays
    float volume = 1.0f;              // in [0, 1] (clamped when played)
    float pitch = 1.0f;               // playback speed (2: an octave up, half as long; >= 0.01)

    // Plays the clip from its beginning (restarting it when already playing).
    void play();
    // Stops the clip at once.
    void stop();
    // True while the clip is playing.
    bool isPlaying() const;

  protected:
    void onDisable() override { stop(); }

  private:
    friend class Audio;

    // A voice belongs to one source: a copy of a playing source starts silent.
    struct OwnVoice {
        VoiceId id;
        OwnVoice() = default;
        OwnVoice(const OwnVoice&) {}
        OwnVoice& operator=(const OwnVoice&) = delete;
    };
    OwnVoice voice_;
};

}  // namespace engine
