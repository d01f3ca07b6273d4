/*
 * Creates the world's haptics service on first request and passes each frame's unscaled time to
 * the backend it currently owns.
 */
#include "engine/haptics/Haptics.h"

#include "engine/haptics/ControllerHapticsBackend.h"
#include "engine/haptics/RecordingHapticsBackend.h"
#include "engine/scene/World.h"

namespace engine {

Haptics& Haptics::of(World& world) {
    if (Haptics* haptics = world.system<Haptics>()) {
        return *haptics;
    }
    return world.addSystem<Haptics>(world);
}

Haptics::Haptics(World& world)
    : world_(world), backend_(std::make_unique<RecordingHapticsBackend>()) {}

void Haptics::useGameController() {
    // The assignment destroys the previous backend, together with any requests it recorded.
    backend_ = std::make_unique<ControllerHapticsBackend>(world_.log());
}

void Haptics::onInput(World& world) {
    backend_->advance(world.time().unscaledDeltaTime());
}

}  // namespace engine
