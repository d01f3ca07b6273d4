// AudioEvent: a sound effect as a project asset. It holds its clips and settings
// and plays itself on whatever audio source the caller gives, most often the game
// controller's shared source; a sound started on a source replaces the one that
// was playing there.
#pragma once

#include "engine/assets/Asset.h"

namespace engine {
class AudioSource;
class Component;
}  // namespace engine

namespace game {

class AudioEvent : public engine::Asset {
  public:
    // Plays this sound on `audioSource`. `host` names the playing component; the
    // shipped kinds do not use it (callers pass themselves or nothing).
    virtual void Play(engine::AudioSource& audioSource, engine::Component* host = nullptr) = 0;
};

}  // namespace game
