/*
 * Keeps a body's settings and velocity in the component's own fields and passes changes to the
 * physics system while the body holds a slot there. Velocity calls and pushes go straight through;
 * other settings are stored first, then the whole body is rebuilt from them.
 */
#include "engine/physics/PhysicsBody.h"

#include <string>

#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace engine {

Vec3 PhysicsBody::velocity() const {
    return slot_.system != nullptr ? slot_.system->velocityOf(*this) : velocity_;
}

void PhysicsBody::setVelocity(Vec3 velocity) {
    // Stored even without a slot: a later enable starts the body from this value.
    velocity_ = velocity;
    if (slot_.system != nullptr) {
        slot_.system->setVelocityOf(*this, velocity);
    }
}

Vec3 PhysicsBody::angularVelocity() const {
    return slot_.system != nullptr ? slot_.system->angularVelocityOf(*this) : angularVelocity_;
}

void PhysicsBody::setAngularVelocity(Vec3 velocity) {
    angularVelocity_ = velocity;
    if (slot_.system != nullptr) {
        slot_.system->setAngularVelocityOf(*this, velocity);
    }
}

void PhysicsBody::setMass(float mass) {
    // Written as a negated test so that NaN is refused too.
    if (!(mass > 0.0f)) {
        world().log().error("PhysicsBody.mass must be above 0 (got " + std::to_string(mass) +
                                "); the mass stays " + std::to_string(mass_),
                            object().name());
        return;
    }
    mass_ = mass;
    changed();
}

void PhysicsBody::setUseGravity(bool on) {
    useGravity_ = on;
    changed();
}

void PhysicsBody::setKinematic(bool on) {
    // The rebuild first saves a dynamic body's current velocity, so switching to kinematic and
    // back resumes it.
    kinematic_ = on;
    changed();
}

void PhysicsBody::setFrozenPosition(AxisLock axes) {
    freezePositionX_ = axes.x;
    freezePositionY_ = axes.y;
    freezePositionZ_ = axes.z;
    changed();
}

void PhysicsBody::setFrozenRotation(AxisLock axes) {
    freezeRotationX_ = axes.x;
    freezeRotationY_ = axes.y;
    freezeRotationZ_ = axes.z;
    changed();
}

void PhysicsBody::addForce(Vec3 force, ForceMode mode) {
    // Without a slot the push is dropped, not kept for later.
    if (slot_.system != nullptr) {
        slot_.system->addForceTo(*this, force, mode);
    }
}

void PhysicsBody::addTorque(Vec3 torque, ForceMode mode) {
    if (slot_.system != nullptr) {
        slot_.system->addTorqueTo(*this, torque, mode);
    }
}

void PhysicsBody::onEnable() {
    PhysicsSystem::of(world()).addBody(*this);
}

void PhysicsBody::onDisable() {
    // No slot is held if addBody refused this body because its object already had an enabled one.
    if (slot_.system != nullptr) {
        slot_.system->removeBody(*this);
    }
}

void PhysicsBody::changed() {
    if (slot_.system != nullptr) {
        slot_.system->refreshBody(*this);
    }
}

}  // namespace engine
