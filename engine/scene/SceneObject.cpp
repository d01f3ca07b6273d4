/*
 * Activation changes and new components are handed to the owning world, which acts on them.
 */
#include "engine/scene/SceneObject.h"

#include "engine/scene/World.h"

namespace engine {

SceneObject::SceneObject(std::string name, bool isTemplate)
    : name_(std::move(name)), template_(isTemplate), transform_(*this) {}

SceneObject::~SceneObject() = default;

void SceneObject::setActive(bool active) {
    if (activeSelf_ == active) {
        return;
    }
    // Stored before the call, so the world's refresh can read the new flag.
    activeSelf_ = active;
    world().refreshActive(*this);
}

void SceneObject::attach(std::unique_ptr<Component> component) {
    world().attachComponent(*this, std::move(component));
}

}  // namespace engine
