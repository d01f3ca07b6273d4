/*
 * Picks a random clip and plays it on the caller's source; without clips the source is left
 * untouched.
 */
#include "game/core/SimpleAudioEvent.h"

#include "engine/audio/AudioSource.h"
#include "engine/scene/World.h"

namespace game {

void SimpleAudioEvent::describe(engine::FieldTable<SimpleAudioEvent>& f) {
    f.field("clips", &SimpleAudioEvent::clips);
    f.field("volume", &SimpleAudioEvent::volume);
    f.field("pitch", &SimpleAudioEvent::pitch);
}

void SimpleAudioEvent::Play(engine::AudioSource& audioSource, engine::Component* /*host*/) {
    if (clips.empty()) {
        return;
    }
    const int pick = audioSource.world().random().range(0, static_cast<int>(clips.size()));
    // The source may be shared with other sounds, so each play sets all three; otherwise an
    // earlier sound's pitch would carry over.
    audioSource.clip = clips[static_cast<std::size_t>(pick)];
    audioSource.volume = volume;
    audioSource.pitch = pitch;
    audioSource.play();
}

}  // namespace game
