#include "engine/audio/AudioSource.h"

#include "engine/audio/Audio.h"
#include "engine/scene/World.h"

namespace engine {

void AudioSource::describe(FieldTable<AudioSource>& f) {
    f.field("clip", &AudioSource::clip);
    f.field("volume", &AudioSource::volume);
    f.field("pitch", &AudioSource::pitch);
}

void AudioSource::play() {
    Audio::of(world()).play(*this);
}

void AudioSource::stop() {
    // A source that never played has no voice, and teardown must not add a system.
    if (voice_.id.isSet()) {
        if (Audio* audio = world().system<Audio>()) {
            audio->stop(*this);
        }
    }
}

bool AudioSource::isPlaying() const {
    const Audio* audio = voice_.id.isSet() ? world().system<Audio>() : nullptr;
    return audio != nullptr && audio->isPlaying(*this);
}

}  // namespace engine
