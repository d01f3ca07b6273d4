/*
 * Copies a component's enabled flag and tells the world when that flag really changes.
 */
#include "engine/scene/Component.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace engine {

// The other members keep their defaults, so a copy has no object yet.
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
