/*
 * Ties a box component to the physics system: enabling registers it, disabling removes it, and
 * each setter stores its value before changed() asks for a refresh. Without a system in slot_,
 * setters only store, and teleport() and onDisable() do nothing.
 */
#include "engine/physics/Collider.h"

#include <cmath>
#include <string>

#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace engine {

void Collider::setCenter(Vec3 center) {
    center_ = center;
    changed();
}

void Collider::setSize(Vec3 size) {
    // One negative component is enough to log, and all three are then made positive: (-2, 1, 1) is
    // stored as (2, 1, 1).
    if (size.x < 0.0f || size.y < 0.0f || size.z < 0.0f) {
        world().log().error(
            std::string(typeName()) + ".size must not be negative; using its magnitude",
            object().name());
        size = {std::abs(size.x), std::abs(size.y), std::abs(size.z)};
    }
    size_ = size;
    changed();
}

void Collider::setTrigger(bool on) {
    trigger_ = on;
    changed();
}

PhysicsBody* Collider::attachedBody() const {
    for (const auto& c : object().components()) {
        auto* body = dynamic_cast<PhysicsBody*>(c.get());
        // A body that is present but has no system is passed over, so the search goes on to later
        // components.
        if (body != nullptr && body->slot_.system != nullptr) {
            return body;
        }
    }
    return nullptr;
}

void Collider::onEnable() {
    PhysicsSystem::of(world()).addCollider(*this);
}

void Collider::onDisable() {
    if (slot_.system != nullptr) {
        slot_.system->removeCollider(*this);
    }
}

void Collider::teleport() {
    if (slot_.system != nullptr) {
        slot_.system->teleportCollider(*this);
    }
}

void Collider::changed() {
    if (slot_.system != nullptr) {
        slot_.system->refreshCollider(*this);
    }
}

}  // namespace engine
