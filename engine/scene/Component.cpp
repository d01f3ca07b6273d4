#include "engine/scene/Component.h"

#include "engine/routine/Routines.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace engine {

Component::Component(const Component& other) : EngineObject(other), enabled_(other.enabled_) {}

Transform& Component::transform() const {
    return object_->transform();
}

void Component::setEnabled(bool on) {
    if (enabled_ == on) {
        return;
    }
    enabled_ = on;
    world().refreshEnabled(*this);
}

}  // namespace engine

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
