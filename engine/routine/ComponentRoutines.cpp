// Component's routine calls: the scene layer declares them, the routine module
// (which builds on the scene) defines them.
#include "engine/routine/Routines.h"
#include "engine/scene/Component.h"
#include "engine/scene/World.h"

namespace engine {

RoutineHandle Component::startRoutine(Routine routine) {
    return world().routines().start(*this, std::move(routine));
}

void Component::stopRoutine(RoutineHandle handle) {
    world().routines().stop(handle);
}

void Component::stopAllRoutines() {
    world().routines().stopAllOf(handle());
}

}  // namespace engine
