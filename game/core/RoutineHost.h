// RoutineHost: the component that runs the game's shared timed routines, the
// rising pitch's fall-back (PitchAudioEvent) and the per-second vibration
// (Morrow). Those routines belong to the scene's game controller, so they end with
// its scene: the game controller registers itself here in its creation step, once
// it is the registered Singleton instance (a duplicate must not register).
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/World.h"
#include "engine/scene/WorldStatic.h"

namespace game {

class RoutineHost {
  public:
    RoutineHost() = delete;

    // Makes `host` the component that shared routines start on. The world's
    // scheduler is made now, while the scene loads, rather than by the first
    // routine of the game.
    static void Register(engine::Component& host) {
        host_ = &host;
        host.world().routines();
    }
    // The registered host, or null when none was registered or it has gone.
    static engine::Component* Current() { return host_.get(); }

  private:
    static inline engine::WorldStatic<engine::Ref<engine::Component>> host_;
};

}  // namespace game
