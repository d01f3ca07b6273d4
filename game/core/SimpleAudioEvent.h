// SimpleAudioEvent: a plain sound: each play picks one of its clips at random and
// plays it at a fixed volume and pitch.
#pragma once

#include <memory>
#include <vector>

#include "engine/assets/FieldTable.h"
#include "engine/audio/AudioClip.h"
#include "game/core/AudioEvent.h"

namespace game {

class SimpleAudioEvent final : public AudioEvent {
    ENGINE_ASSET(SimpleAudioEvent)

  public:
    std::vector<std::shared_ptr<engine::AudioClip>> clips;  // each play picks one
    float volume = 0.7f;                                    // set on the source for each play
    float pitch = 1.0f;                                     // set on the source for each play

    // Fields of asset files: clips, volume, pitch.
    static void describe(engine::FieldTable<SimpleAudioEvent>& f);

    // Plays a random clip (nothing when there are none).
    void Play(engine::AudioSource& audioSource, engine::Component* host = nullptr) override;
};

}  // namespace game
