// CountingSound: a sound asset for tests that plays nothing and counts its plays.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"
#include "game/core/AudioEvent.h"

namespace test {

class CountingSound final : public game::AudioEvent {
    ENGINE_ASSET(CountingSound)

  public:
    int plays = 0;  // Play calls so far
    // Counts the play; makes no sound.
    void Play(engine::AudioSource&, engine::Component*) override { ++plays; }
};

}  // namespace test
