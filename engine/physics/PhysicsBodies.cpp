// Bodies and the rigid-body step.
//
// Design note. A body is rebuilt whole (shape, mass, inertia, filters) whenever a
// setting or its set of colliders changes; velocity and the forces of the step are
// carried over. A kinematic body of triggers only needs no simulation and gets no
// Bullet body at all. Reads and writes of velocity and forces go to Bullet while
// the body is simulated and to the component's own fields otherwise.
//
// Pooled objects leave play and come back often, so nothing here reaches the heap
// once a slot has been used: a body slot keeps its Bullet body (made anew in place
// each time) and its compound shape while the boxes in it stay the same; collider
// slots keep the boxes; the colliders of a body are chained through their slots.
#include "engine/physics/PhysicsTables.h"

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
        freeBodies_.reserve(bodies_.capacity());
    }
    BodyEntry& b = bodies_[slot];
    b.body = &body;
    b.object = &body.object();
    body.slot_.system = this;
    body.slot_.index = static_cast<int>(slot);
    rebuildBody(slot);
    for (int c = bodies_[slot].firstCollider; c >= 0; c = colliders_[c].nextOnBody) {
        colliders_[c].body = static_cast<int>(slot);
        place(static_cast<uint32_t>(c));
    }
}

void PhysicsSystem::removeBody(PhysicsBody& body) {
    auto slot = static_cast<uint32_t>(body.slot_.index);
    BodyEntry& b = bodies_[slot];
    dropRigid(b);
    body.slot_.system = nullptr;
    body.slot_.index = -1;
    int first = b.firstCollider;
    // The rigid body stays for the next body in the slot; the shape goes, as the
    // boxes it lists belong to the colliders' slots.
    std::unique_ptr<btRigidBody> rigid = std::move(b.rigid);
    b = BodyEntry{};
    b.rigid = std::move(rigid);
    freeBodies_.push_back(slot);
    for (int c = first; c >= 0;) {
        ColliderEntry& e = colliders_[c];
        int next = e.nextOnBody;
        e.nextOnBody = -1;
        e.body = -1;
        place(static_cast<uint32_t>(c));
        c = next;
    }
}

void PhysicsSystem::refreshBody(PhysicsBody& body) {
    rebuildBody(static_cast<uint32_t>(body.slot_.index));
}

void PhysicsSystem::dropRigid(BodyEntry& b) {
    if (!b.added) {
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
    b.added = false;
    --addedBodies_;
}

void PhysicsSystem::rebuildBody(uint32_t slot) {
    BodyEntry& b = bodies_[slot];
    PhysicsBody& body = *b.body;
    dropRigid(b);
    const Transform& t = b.object->transform();
    b.pose = {t.position(), t.rotation(), t.lossyScale()};
    b.seenMoves = t.moves();

    // The colliders in the object's order, their solid boxes in the body's frame, and
    // the box around every collider (inertia). The shape is kept while its boxes are.
    Vec3 lo{INFINITY, INFINITY, INFINITY};
    Vec3 hi = -lo;
    float smallest = INFINITY;
    int solids = 0;
    bool sameShape = b.boxes != nullptr;
    int* link = &b.firstCollider;
    *link = -1;
    for (const auto& c : b.object->components()) {
        auto* collider = dynamic_cast<Collider*>(c.get());
        if (collider == nullptr || collider->slot_.system != this) {
            continue;
        }
        auto cs = static_cast<uint32_t>(collider->slot_.index);
        ColliderEntry& e = colliders_[cs];
        *link = static_cast<int>(cs);
        link = &e.nextOnBody;
        *link = -1;
        Vec3 center = collider->center().scaled(b.pose.scale);
        Vec3 half = magnitudes(collider->size().scaled(b.pose.scale)) * 0.5f;
        lo = componentMin(lo, center - half);
        hi = componentMax(hi, center + half);
        if (!collider->isTrigger()) {
            if (e.kept.bodyBox == nullptr || !(e.kept.bodyHalf == half)) {
                renew(e.kept.bodyBox, toBullet(half));
                e.kept.bodyHalf = half;
                sameShape = false;
            }
            sameShape = sameShape && solids < b.boxes->getNumChildShapes() &&
                        b.boxes->getChildShape(solids) == e.kept.bodyBox.get() &&
                        fromBullet(b.boxes->getChildTransform(solids).getOrigin()) == center;
            ++solids;
            smallest = std::min({smallest, half.x, half.y, half.z});
        }
    }
    bool solid = solids > 0;
    if (!solid) {
        b.boxes.reset();  // kept only while in use: its boxes may change hands meanwhile
    } else if (!(sameShape && solids == b.boxes->getNumChildShapes())) {
        buildBodyShape(b);
    }
    b.dynamic = !body.isKinematic();
    if (!b.dynamic && !solid) {
        return;  // a kinematic body of triggers only needs no simulation
    }

    float mass = b.dynamic ? body.mass_ : 0.0f;
    btVector3 inertia(0.0f, 0.0f, 0.0f);
    if (b.dynamic) {
        // The inertia of a solid box around all of the body's colliders.
        Vec3 size = b.firstCollider >= 0 ? hi - lo : Vec3::one();
        inertia = btVector3(size.y * size.y + size.z * size.z, size.x * size.x + size.z * size.z,
                            size.x * size.x + size.y * size.y) *
                  (mass / 12.0f);
    }
    btCollisionShape* shape =
        solid ? static_cast<btCollisionShape*>(b.boxes.get()) : noShape_.get();
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform = toBullet(b.pose.position, b.pose.rotation);
    info.m_friction = kFriction;
    info.m_restitution = kBounciness;
    btRigidBody& r = renew(b.rigid, info);
    b.added = true;
    ++addedBodies_;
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

void PhysicsSystem::buildBodyShape(BodyEntry& b) {
    btCompoundShape& boxes = renew(b.boxes);
    for (int c = b.firstCollider; c >= 0; c = colliders_[c].nextOnBody) {
        const ColliderEntry& e = colliders_[c];
        if (!e.collider->isTrigger()) {
            Vec3 center = e.collider->center().scaled(b.pose.scale);
            boxes.addChildShape(btTransform(btQuaternion::getIdentity(), toBullet(center)),
                                e.kept.bodyBox.get());
        }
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
