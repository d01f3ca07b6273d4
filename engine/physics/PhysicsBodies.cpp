// Bodies and the rigid-body step.
//
// Design note. A body is rebuilt whole (shape, mass, inertia, filters) whenever a
// setting or its set of colliders changes; velocity and the forces of the step are
// carried over. A kinematic body of triggers only needs no simulation and gets no
// Bullet body at all. Reads and writes of velocity and forces go to Bullet while
// the body is simulated and to the component's own fields otherwise.
#include "engine/physics/PhysicsTables.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include <cmath>
#include <string>

#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace engine {

using namespace physics_tables;

namespace {

Vec3 magnitudes(Vec3 v) {
    return {std::abs(v.x), std::abs(v.y), std::abs(v.z)};
}
btVector3 freeAxes(AxisLock frozen) {
    return {frozen.x ? 0.0f : 1.0f, frozen.y ? 0.0f : 1.0f, frozen.z ? 0.0f : 1.0f};
}

}  // namespace

void PhysicsSystem::addBody(PhysicsBody& body) {
    for (const auto& c : body.object().components()) {
        auto* other = dynamic_cast<const PhysicsBody*>(c.get());
        if (other != nullptr && other->slot_.system != nullptr) {
            world_.log().error("PhysicsBody: the object has an enabled body already; remove one",
                               body.object().name());
            return;
        }
    }
    if (!(body.mass_ > 0.0f)) {
        world_.log().error(
            "PhysicsBody.mass must be above 0 (got " + std::to_string(body.mass_) + "); using 1",
            body.object().name());
        body.mass_ = 1.0f;
    }
    uint32_t slot;
    if (!freeBodies_.empty()) {
        slot = freeBodies_.back();
        freeBodies_.pop_back();
    } else {
        slot = static_cast<uint32_t>(bodies_.size());
        bodies_.emplace_back();
    }
    BodyEntry& b = bodies_[slot];
    b.body = &body;
    b.object = &body.object();
    body.slot_.system = this;
    body.slot_.index = static_cast<int>(slot);
    rebuildBody(slot);
    for (uint32_t c : bodies_[slot].colliders) {
        colliders_[c].body = static_cast<int>(slot);
        place(c);
    }
}

void PhysicsSystem::removeBody(PhysicsBody& body) {
    auto slot = static_cast<uint32_t>(body.slot_.index);
    BodyEntry& b = bodies_[slot];
    dropRigid(b);
    std::vector<uint32_t> colliders = std::move(b.colliders);
    body.slot_.system = nullptr;
    body.slot_.index = -1;
    bodies_[slot] = BodyEntry{};
    freeBodies_.push_back(slot);
    for (uint32_t c : colliders) {
        colliders_[c].body = -1;
        place(c);
    }
}

void PhysicsSystem::refreshBody(PhysicsBody& body) {
    rebuildBody(static_cast<uint32_t>(body.slot_.index));
}

void PhysicsSystem::dropRigid(BodyEntry& b) {
    if (b.rigid == nullptr) {
        return;
    }
    if (b.dynamic) {
        b.body->velocity_ = fromBullet(b.rigid->getLinearVelocity());
        b.body->angularVelocity_ = fromBullet(b.rigid->getAngularVelocity());
        // A setting changed after a push this step must not cancel the push.
        b.force = b.rigid->getTotalForce();
        b.torque = b.rigid->getTotalTorque();
        --dynamicBodies_;
    }
    dynamics_->removeRigidBody(b.rigid.get());
    b.rigid.reset();
}

void PhysicsSystem::rebuildBody(uint32_t slot) {
    BodyEntry& b = bodies_[slot];
    PhysicsBody& body = *b.body;
    dropRigid(b);
    b.colliders.clear();
    b.boxes.clear();
    const Transform& t = b.object->transform();
    b.pose = {t.position(), t.rotation(), t.lossyScale()};
    b.seenMoves = t.moves();

    // The solid boxes in the body's frame, and the box around every collider (inertia).
    auto compound = std::make_unique<btCompoundShape>();
    Vec3 lo{INFINITY, INFINITY, INFINITY};
    Vec3 hi = -lo;
    float smallest = INFINITY;
    for (const auto& c : b.object->components()) {
        auto* collider = dynamic_cast<Collider*>(c.get());
        if (collider == nullptr || collider->slot_.system != this) {
            continue;
        }
        b.colliders.push_back(static_cast<uint32_t>(collider->slot_.index));
        Vec3 center = collider->center().scaled(b.pose.scale);
        Vec3 half = magnitudes(collider->size().scaled(b.pose.scale)) * 0.5f;
        lo = componentMin(lo, center - half);
        hi = componentMax(hi, center + half);
        if (!collider->isTrigger()) {
            auto box = std::make_unique<btBoxShape>(toBullet(half));
            compound->addChildShape(btTransform(btQuaternion::getIdentity(), toBullet(center)),
                                    box.get());
            b.boxes.push_back(std::move(box));
            smallest = std::min({smallest, half.x, half.y, half.z});
        }
    }
    bool solid = !b.boxes.empty();
    b.dynamic = !body.isKinematic();
    if (!b.dynamic && !solid) {
        b.shape.reset();
        return;  // a kinematic body of triggers only needs no simulation
    }
    if (solid) {
        b.shape = std::move(compound);
    } else {
        b.shape = std::make_unique<btEmptyShape>();
    }

    float mass = b.dynamic ? body.mass_ : 0.0f;
    btVector3 inertia(0.0f, 0.0f, 0.0f);
    if (b.dynamic) {
        // The inertia of a solid box around all of the body's colliders.
        Vec3 size = b.colliders.empty() ? Vec3::one() : hi - lo;
        inertia = btVector3(size.y * size.y + size.z * size.z, size.x * size.x + size.z * size.z,
                            size.x * size.x + size.y * size.y) *
                  (mass / 12.0f);
    }
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, b.shape.get(), inertia);
    info.m_startWorldTransform = toBullet(b.pose.position, b.pose.rotation);
    info.m_friction = kFriction;
    info.m_restitution = kBounciness;
    b.rigid = std::make_unique<btRigidBody>(info);
    btRigidBody& r = *b.rigid;
    r.setFlags(r.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    if (!b.dynamic) {
        // Kinematic bodies never sleep: Bullet wakes what they touch only while awake.
        r.forceActivationState(DISABLE_DEACTIVATION);
        // Kinematic: Bullet derives its velocity from the poses it is given, and it
        // pushes dynamic bodies without being pushed.
        r.setCollisionFlags(r.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        dynamics_->addRigidBody(&r);
        return;
    }
    dynamics_->addRigidBody(&r, btBroadphaseProxy::DefaultFilter,
                            solid ? btBroadphaseProxy::AllFilter : 0);
    ++dynamicBodies_;
    rigidAwake_ = true;
    r.setGravity(btVector3(0.0f, body.useGravity_ ? kGravity : 0.0f, 0.0f));
    btVector3 linear = freeAxes(body.frozenPosition());
    btVector3 angular = freeAxes(body.frozenRotation());
    r.setLinearFactor(linear);
    r.setAngularFactor(angular);
    r.setLinearVelocity(toBullet(body.velocity_) * linear);
    r.setAngularVelocity(toBullet(body.angularVelocity_) * angular);
    // Added again, the carried pushes act only along axes that are still free.
    r.applyCentralForce(b.force);
    r.applyTorque(b.torque);
    b.force.setZero();
    b.torque.setZero();
    if (solid) {
        // Bullet's own sweep keeps fast solid bodies from passing through thin walls.
        r.setCcdMotionThreshold(smallest);
        r.setCcdSweptSphereRadius(smallest * 0.5f);
    }
}

btRigidBody* PhysicsSystem::simulated(const PhysicsBody& body) const {
    const BodyEntry& b = bodies_[static_cast<std::size_t>(body.slot_.index)];
    return b.dynamic ? b.rigid.get() : nullptr;
}

btRigidBody* PhysicsSystem::woken(PhysicsBody& body) {
    btRigidBody* r = simulated(body);
    if (r != nullptr) {
        r->activate(true);
        rigidAwake_ = true;
    }
    return r;
}

Vec3 PhysicsSystem::velocityOf(const PhysicsBody& body) const {
    btRigidBody* r = simulated(body);
    return r != nullptr ? fromBullet(r->getLinearVelocity()) : body.velocity_;
}

Vec3 PhysicsSystem::angularVelocityOf(const PhysicsBody& body) const {
    btRigidBody* r = simulated(body);
    return r != nullptr ? fromBullet(r->getAngularVelocity()) : body.angularVelocity_;
}

void PhysicsSystem::setVelocityOf(PhysicsBody& body, Vec3 velocity) {
    if (btRigidBody* r = woken(body)) {
        r->setLinearVelocity(toBullet(velocity) * r->getLinearFactor());
    }
}

void PhysicsSystem::setAngularVelocityOf(PhysicsBody& body, Vec3 velocity) {
    if (btRigidBody* r = woken(body)) {
        r->setAngularVelocity(toBullet(velocity) * r->getAngularFactor());
    }
}

void PhysicsSystem::addForceTo(PhysicsBody& body, Vec3 force, ForceMode mode) {
    if (btRigidBody* r = woken(body)) {
        // Bullet clears forces after each step, so a force acts over exactly one step.
        if (mode == ForceMode::Force) {
            r->applyCentralForce(toBullet(force));
        } else {
            r->applyCentralImpulse(toBullet(force));
        }
    }
}

void PhysicsSystem::addTorqueTo(PhysicsBody& body, Vec3 torque, ForceMode mode) {
    if (btRigidBody* r = woken(body)) {
        if (mode == ForceMode::Force) {
            r->applyTorque(toBullet(torque));
        } else {
            r->applyTorqueImpulse(toBullet(torque));
        }
    }
}

void PhysicsSystem::stepRigidBodies(float dt) {
    bool wake = rigidAwake_ || solidMoved_;
    solidMoved_ = false;
    if (dynamicBodies_ == 0 || !wake) {
        return;  // nothing falls or moves: the level stands still for Bullet
    }
    dynamics_->stepSimulation(dt, 0);
    ++rigidSteps_;
    pullPoses();
    rigidAwake_ = anyBodyAwake();
}

bool PhysicsSystem::anyBodyAwake() const {
    for (const BodyEntry& b : bodies_) {
        if (b.dynamic && b.rigid->isActive()) {
            return true;
        }
    }
    return false;
}

}  // namespace engine
