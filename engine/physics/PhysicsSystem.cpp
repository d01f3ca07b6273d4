#include "engine/physics/PhysicsSystem.h"

#include <btBulletDynamicsCommon.h>

#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "engine/math/Quat.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Obb.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace engine {

// ==== Tables =================================================================

// A transform's world pose, as the physics world last took it.
struct PhysicsSystem::Pose {
    Vec3 position;
    Quat rotation;
    Vec3 scale = Vec3::one();
    bool operator==(const Pose&) const = default;
};

struct PhysicsSystem::ColliderEntry {
    Collider* collider = nullptr;  // null: a free slot
    Handle handle;                 // resolves the collider while it leaves
    SceneObject* object = nullptr;
    uint64_t serial = 0;                 // the order colliders were enabled in; 0 for a free slot
    bool registered = false;             // false while leaving
    bool queued = false;                 // in boundsQueue_
    int body = -1;                       // slot of the body on its object, or -1
    int group = 0;                       // contact broadphase group
    Pose pose;                           // the pose `box` was made from
    Obb box;                             // the world box now
    Vec3 offset;                         // from the object's position to the box centre
    Vec3 sweepFrom;                      // the box centre at the last step
    btBroadphaseProxy* proxy = nullptr;  // in the contact broadphase
    std::unique_ptr<btBoxShape> solidShape;    // for `solid`
    std::unique_ptr<btCollisionObject> solid;  // a solid without a body, fixed
};

struct PhysicsSystem::BodyEntry {
    PhysicsBody* body = nullptr;  // null: a free slot
    SceneObject* object = nullptr;
    std::vector<uint32_t> colliders;                 // slots of the colliders on its object
    std::vector<std::unique_ptr<btBoxShape>> boxes;  // its solid colliders' boxes
    std::unique_ptr<btCollisionShape> shape;         // the boxes together, or empty
    std::unique_ptr<btRigidBody> rigid;              // null for a kinematic body of triggers
    bool dynamic = false;                            // moved by the dynamics world
    Pose pose;  // the pose last taken from or written to its transform
    // Forces and torques added this step, carried over when the body is rebuilt.
    btVector3 force{0.0f, 0.0f, 0.0f};
    btVector3 torque{0.0f, 0.0f, 0.0f};
};

namespace {

// Contact broadphase groups: a pair is proposed only when it holds a trigger and a body.
constexpr int kBodySolid = 1;
constexpr int kBodyTrigger = 2;
constexpr int kFixedSolid = 4;
constexpr int kFixedTrigger = 8;

int contactMask(int group) {
    switch (group) {
        case kBodyTrigger:
            return kBodySolid | kBodyTrigger | kFixedSolid | kFixedTrigger;
        case kBodySolid:
            return kBodyTrigger | kFixedTrigger;
        case kFixedTrigger:
            return kBodySolid | kBodyTrigger;
        default:
            return kBodyTrigger;
    }
}

btVector3 toBullet(Vec3 v) {
    return {v.x, v.y, v.z};
}
Vec3 fromBullet(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
Quat fromBullet(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}
btTransform toBullet(Vec3 position, Quat rotation) {
    return btTransform(btQuaternion(rotation.x, rotation.y, rotation.z, rotation.w),
                       toBullet(position));
}
Vec3 componentMin(Vec3 a, Vec3 b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
}
Vec3 componentMax(Vec3 a, Vec3 b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
}
Vec3 magnitudes(Vec3 v) {
    return {std::abs(v.x), std::abs(v.y), std::abs(v.z)};
}
btVector3 freeAxes(AxisLock frozen) {
    return {frozen.x ? 0.0f : 1.0f, frozen.y ? 0.0f : 1.0f, frozen.z ? 0.0f : 1.0f};
}

// Slot numbers ride in the proxies' client pointer, offset so that none is null.
void* proxyTag(uint32_t slot) {
    return reinterpret_cast<void*>(static_cast<uintptr_t>(slot) + 1);
}
uint32_t slotOf(const btBroadphaseProxy* proxy) {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(proxy->m_clientObject) - 1);
}

bool boundsOverlap(const btBroadphaseProxy* a, const btBroadphaseProxy* b) {
    for (int i = 0; i < 3; ++i) {
        if (a->m_aabbMin[i] > b->m_aabbMax[i] || b->m_aabbMin[i] > a->m_aabbMax[i]) {
            return false;
        }
    }
    return true;
}

const char* hookName(ContactPhase phase) {
    switch (phase) {
        case ContactPhase::Enter:
            return "onContactEnter";
        case ContactPhase::Stay:
            return "onContactStay";
        default:
            return "onContactExit";
    }
}

}  // namespace

// ==== Life ===================================================================

PhysicsSystem::PhysicsSystem(World& world)
    : world_(world),
      config_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      dynamicsBroadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      dynamics_(std::make_unique<btDiscreteDynamicsWorld>(
          dispatcher_.get(), dynamicsBroadphase_.get(), solver_.get(), config_.get())),
      contactBroadphase_(std::make_unique<btDbvtBroadphase>()) {
    dynamics_->setGravity(btVector3(0.0f, kGravity, 0.0f));
    // Fixed colliders are kept asleep and their bounds are refreshed when they move.
    dynamics_->setForceUpdateAllAabbs(false);
    // Contact bounds stretch ahead of a mover by twice their half size, so that movers
    // seldom leave them and the tree is reshaped less often (about 2.5 times faster
    // at 2,000 movers than without).
    contactBroadphase_->setVelocityPrediction(2.0f);
}

PhysicsSystem::~PhysicsSystem() = default;

PhysicsSystem& PhysicsSystem::of(World& world) {
    if (auto* system = world.system<PhysicsSystem>()) {
        return *system;
    }
    return world.addSystem<PhysicsSystem>(world);
}

// ==== Colliders ==============================================================

uint32_t PhysicsSystem::takeColliderSlot() {
    if (!freeColliders_.empty()) {
        uint32_t slot = freeColliders_.back();
        freeColliders_.pop_back();
        return slot;
    }
    colliders_.emplace_back();
    return static_cast<uint32_t>(colliders_.size() - 1);
}

void PhysicsSystem::addCollider(Collider& collider) {
    uint32_t slot = takeColliderSlot();
    ColliderEntry& e = colliders_[slot];
    e.collider = &collider;
    e.handle = collider.handle();
    e.object = &collider.object();
    e.serial = ++nextSerial_;
    e.registered = true;
    e.pose.scale = {NAN, NAN, NAN};  // no pose yet: readPose makes the box
    collider.slot_.system = this;
    collider.slot_.index = static_cast<int>(slot);
    readPose(slot);
    e.sweepFrom = e.box.center;
    PhysicsBody* body = collider.attachedBody();
    e.body = body != nullptr ? body->slot_.index : -1;
    place(slot);
    if (e.body >= 0) {
        rebuildBody(static_cast<uint32_t>(e.body));
    }
}

void PhysicsSystem::removeCollider(Collider& collider) {
    auto slot = static_cast<uint32_t>(collider.slot_.index);
    collider.slot_.system = nullptr;
    collider.slot_.index = -1;
    ColliderEntry& e = colliders_[slot];
    ColliderKey key{slot, e.serial};
    e.registered = false;
    contactBroadphase_->destroyProxy(e.proxy, dispatcher_.get());
    e.proxy = nullptr;
    dropSolid(e);
    if (e.body >= 0) {
        rebuildBody(static_cast<uint32_t>(e.body));
    }
    // Game code runs from here on; the slot stays reserved until its exits are told.
    tracker_.remove(key, *this);
    colliders_[slot] = ColliderEntry{};
    freeColliders_.push_back(slot);
}

void PhysicsSystem::refreshCollider(Collider& collider) {
    auto slot = static_cast<uint32_t>(collider.slot_.index);
    ColliderEntry& e = colliders_[slot];
    dropSolid(e);
    e.pose.scale = {NAN, NAN, NAN};  // forces a new box from the new fields
    readPose(slot);
    place(slot);
    if (e.body >= 0) {
        rebuildBody(static_cast<uint32_t>(e.body));
    }
}

void PhysicsSystem::teleportCollider(Collider& collider) {
    auto slot = static_cast<uint32_t>(collider.slot_.index);
    readPose(slot);
    ColliderEntry& e = colliders_[slot];
    e.sweepFrom = e.box.center;
    updateBounds(slot);
}

bool PhysicsSystem::readPose(uint32_t slot) {
    ColliderEntry& e = colliders_[slot];
    const Transform& t = e.object->transform();
    Pose now{t.position(), t.rotation(), t.lossyScale()};
    if (now == e.pose) {
        return false;
    }
    bool rescaled = !(now.scale == e.pose.scale);
    if (rescaled || !(now.rotation == e.pose.rotation)) {
        e.box = Obb::fromPose(now.position, now.rotation, now.scale, e.collider->center(),
                              e.collider->size());
        e.offset = e.box.center - now.position;
    } else {
        e.box.center = now.position + e.offset;  // moved without turning: the common case
    }
    e.pose = now;
    if (e.solid != nullptr) {
        if (rescaled) {
            makeSolid(e);
        } else {
            e.solid->setWorldTransform(toBullet(e.box.center, now.rotation));
            dynamics_->updateSingleAabb(e.solid.get());
        }
    }
    queueBounds(slot);
    return true;
}

void PhysicsSystem::place(uint32_t slot) {
    ColliderEntry& e = colliders_[slot];
    bool trigger = e.collider->isTrigger();
    int group = e.body >= 0 ? (trigger ? kBodyTrigger : kBodySolid)
                            : (trigger ? kFixedTrigger : kFixedSolid);
    if (e.proxy == nullptr || e.group != group) {
        if (e.proxy != nullptr) {
            contactBroadphase_->destroyProxy(e.proxy, dispatcher_.get());
        }
        e.group = group;
        btVector3 at = toBullet(e.box.center);
        e.proxy = contactBroadphase_->createProxy(at, at, BOX_SHAPE_PROXYTYPE, proxyTag(slot),
                                                  group, contactMask(group), dispatcher_.get());
    }
    updateBounds(slot);
    if (!trigger && e.body < 0) {
        makeSolid(e);
    } else {
        dropSolid(e);
    }
}

void PhysicsSystem::updateBounds(uint32_t slot) {
    ColliderEntry& e = colliders_[slot];
    if ((e.box.center - e.sweepFrom).sqrLength() > kMaxSweep * kMaxSweep) {
        e.sweepFrom = e.box.center;  // a teleport, not a motion to sweep
    }
    Vec3 extent = e.box.boundsExtent();
    Vec3 lo = componentMin(e.box.center, e.sweepFrom) - extent;
    Vec3 hi = componentMax(e.box.center, e.sweepFrom) + extent;
    contactBroadphase_->setAabb(e.proxy, toBullet(lo), toBullet(hi), dispatcher_.get());
}

void PhysicsSystem::queueBounds(uint32_t slot) {
    ColliderEntry& e = colliders_[slot];
    if (!e.queued) {
        e.queued = true;
        boundsQueue_.push_back({slot, e.serial});
    }
}

void PhysicsSystem::makeSolid(ColliderEntry& e) {
    if (e.solid != nullptr) {
        dynamics_->removeCollisionObject(e.solid.get());
    }
    e.solidShape =
        std::make_unique<btBoxShape>(btVector3(e.box.half[0], e.box.half[1], e.box.half[2]));
    e.solid = std::make_unique<btCollisionObject>();
    e.solid->setCollisionShape(e.solidShape.get());
    e.solid->setWorldTransform(toBullet(e.box.center, e.pose.rotation));
    e.solid->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    e.solid->setFriction(kFriction);
    e.solid->setRestitution(kBounciness);
    e.solid->forceActivationState(ISLAND_SLEEPING);
    dynamics_->addCollisionObject(e.solid.get(), btBroadphaseProxy::StaticFilter,
                                  btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
}

void PhysicsSystem::dropSolid(ColliderEntry& e) {
    if (e.solid != nullptr) {
        dynamics_->removeCollisionObject(e.solid.get());
        e.solid.reset();
        e.solidShape.reset();
    }
}

bool PhysicsSystem::isPending(const ColliderEntry& e) const {
    return e.collider->isDestroyPending() || e.object->isDestroyPending();
}

// ==== Bodies =================================================================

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
    r.forceActivationState(DISABLE_DEACTIVATION);
    if (!b.dynamic) {
        // Kinematic: Bullet derives its velocity from the poses it is given, and it
        // pushes dynamic bodies without being pushed.
        r.setCollisionFlags(r.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        dynamics_->addRigidBody(&r);
        return;
    }
    dynamics_->addRigidBody(&r, btBroadphaseProxy::DefaultFilter,
                            solid ? btBroadphaseProxy::AllFilter : 0);
    ++dynamicBodies_;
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

Vec3 PhysicsSystem::velocityOf(const PhysicsBody& body) const {
    btRigidBody* r = simulated(body);
    return r != nullptr ? fromBullet(r->getLinearVelocity()) : body.velocity_;
}

Vec3 PhysicsSystem::angularVelocityOf(const PhysicsBody& body) const {
    btRigidBody* r = simulated(body);
    return r != nullptr ? fromBullet(r->getAngularVelocity()) : body.angularVelocity_;
}

void PhysicsSystem::setVelocityOf(PhysicsBody& body, Vec3 velocity) {
    if (btRigidBody* r = simulated(body)) {
        r->setLinearVelocity(toBullet(velocity) * r->getLinearFactor());
    }
}

void PhysicsSystem::setAngularVelocityOf(PhysicsBody& body, Vec3 velocity) {
    if (btRigidBody* r = simulated(body)) {
        r->setAngularVelocity(toBullet(velocity) * r->getAngularFactor());
    }
}

void PhysicsSystem::addForceTo(PhysicsBody& body, Vec3 force, ForceMode mode) {
    if (btRigidBody* r = simulated(body)) {
        // Bullet clears forces after each step, so a force acts over exactly one step.
        if (mode == ForceMode::Force) {
            r->applyCentralForce(toBullet(force));
        } else {
            r->applyCentralImpulse(toBullet(force));
        }
    }
}

void PhysicsSystem::addTorqueTo(PhysicsBody& body, Vec3 torque, ForceMode mode) {
    if (btRigidBody* r = simulated(body)) {
        if (mode == ForceMode::Force) {
            r->applyTorque(toBullet(torque));
        } else {
            r->applyTorqueImpulse(toBullet(torque));
        }
    }
}

// ==== Step ===================================================================

void PhysicsSystem::onPhysicsStep(World&, float dt) {
    pushPoses();
    if (dynamicBodies_ > 0) {
        dynamics_->stepSimulation(dt, 0);
        pullPoses();
    }
    gatherContacts();
    tracker_.update(overlapping_, *this);
}

void PhysicsSystem::pushPoses() {
    for (uint32_t s = 0; s < bodies_.size(); ++s) {
        BodyEntry& b = bodies_[s];
        if (b.rigid == nullptr) {
            continue;
        }
        const Transform& t = b.object->transform();
        Pose now{t.position(), t.rotation(), t.lossyScale()};
        if (now == b.pose) {
            continue;
        }
        if (!(now.scale == b.pose.scale)) {
            rebuildBody(s);  // the boxes scale with the object
            continue;
        }
        b.pose = now;
        btTransform pose = toBullet(now.position, now.rotation);
        b.rigid->setWorldTransform(pose);
        if (b.dynamic || dynamicBodies_ == 0) {
            // A teleport; an idle kinematic body must not carry a stale velocity either.
            b.rigid->setInterpolationWorldTransform(pose);
        }
    }
    for (uint32_t s = 0; s < colliders_.size(); ++s) {
        const ColliderEntry& e = colliders_[s];
        if (e.registered && (e.body < 0 || !bodies_[static_cast<std::size_t>(e.body)].dynamic)) {
            readPose(s);
        }
    }
}

void PhysicsSystem::pullPoses() {
    for (BodyEntry& b : bodies_) {
        if (!b.dynamic) {
            continue;
        }
        const btTransform& pose = b.rigid->getWorldTransform();
        Transform& t = b.object->transform();
        t.setPosition(fromBullet(pose.getOrigin()));
        t.setRotation(fromBullet(pose.getRotation()));
        // Read back what the transform holds, so that only game code moving it counts
        // as a teleport.
        b.pose = {t.position(), t.rotation(), t.lossyScale()};
        for (uint32_t c : b.colliders) {
            readPose(c);
        }
    }
}

void PhysicsSystem::gatherContacts() {
    auto valid = [&](ColliderKey k) {
        return k.slot < colliders_.size() && colliders_[k.slot].serial == k.serial;
    };
    for (ColliderKey k : boundsQueue_) {
        if (valid(k)) {
            colliders_[k.slot].queued = false;
            updateBounds(k.slot);
        }
    }
    contactBroadphase_->calculateOverlappingPairs(dispatcher_.get());

    overlapping_.clear();
    btBroadphasePairArray& pairs =
        contactBroadphase_->getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        const btBroadphasePair& p = pairs[i];
        uint32_t sa = slotOf(p.m_pProxy0);
        uint32_t sb = slotOf(p.m_pProxy1);
        if (!boundsOverlap(p.m_pProxy0, p.m_pProxy1)) {
            continue;  // the broadphase keeps pairs of its enlarged bounds a while
        }
        const ColliderEntry& a = colliders_[sa];
        const ColliderEntry& b = colliders_[sb];
        Vec3 motion = (b.box.center - b.sweepFrom) - (a.box.center - a.sweepFrom);
        if (a.object == b.object || !a.box.meets(b.box, motion) || isPending(a) || isPending(b)) {
            continue;
        }
        ColliderKey ka{sa, a.serial};
        ColliderKey kb{sb, b.serial};
        overlapping_.push_back(a.serial < b.serial ? ContactPair{ka, kb} : ContactPair{kb, ka});
    }

    // This step's motion is used up; movers get plain bounds again next step.
    nextQueue_.clear();
    for (ColliderKey k : boundsQueue_) {
        if (!valid(k)) {
            continue;
        }
        ColliderEntry& e = colliders_[k.slot];
        if (!(e.sweepFrom == e.box.center)) {
            e.sweepFrom = e.box.center;
            if (!e.queued) {
                e.queued = true;
                nextQueue_.push_back(k);
            }
        }
    }
    boundsQueue_.swap(nextQueue_);
}

void PhysicsSystem::syncTransforms() {
    for (uint32_t s = 0; s < colliders_.size(); ++s) {
        if (colliders_[s].registered && readPose(s)) {
            updateBounds(s);
        }
    }
}

// ==== Reports ================================================================

bool PhysicsSystem::isRegistered(ColliderKey key) const {
    return key.slot < colliders_.size() && colliders_[key.slot].registered &&
           colliders_[key.slot].serial == key.serial;
}

void PhysicsSystem::report(ContactPhase phase, ColliderKey to, ColliderKey other,
                           const ContactTracker::State& state) {
    auto* self = static_cast<Collider*>(resolveHandle(colliders_[to.slot].handle));
    if (self == nullptr || self->object().isDestroyPending()) {
        return;
    }
    Handle otherHandle = colliders_[other.slot].handle;
    // Handles, not pointers: game code may add, remove or destroy anything meanwhile.
    std::size_t start = reportTargets_.size();
    for (const auto& c : self->object().components()) {
        reportTargets_.push_back(c->handle());
    }
    std::size_t end = reportTargets_.size();
    for (std::size_t i = start; i < end; ++i) {
        if (phase != ContactPhase::Exit && state != ContactTracker::State::Touching) {
            break;
        }
        auto* otherCollider = static_cast<Collider*>(resolveHandle(otherHandle));
        if (otherCollider == nullptr) {
            break;
        }
        auto* c = static_cast<Component*>(resolveHandle(reportTargets_[i]));
        if (c != nullptr && c->isActiveAndEnabled() && !c->isDestroyPending() &&
            !c->object().isDestroyPending()) {
            call(*c, phase, *otherCollider);
        }
    }
    reportTargets_.resize(start);
}

void PhysicsSystem::call(Component& component, ContactPhase phase, Collider& other) {
    Handle handle = component.handle();
    auto logThrow = [&](const char* what) {
        // The hook may have destroyed its own component before throwing.
        auto* alive = static_cast<Component*>(resolveHandle(handle));
        world_.log().error(std::string(alive ? alive->typeName() : "Component") + "." +
                               hookName(phase) + " threw: " + what,
                           alive ? alive->object().name() : std::string());
    };
    try {
        switch (phase) {
            case ContactPhase::Enter:
                component.onContactEnter(other);
                break;
            case ContactPhase::Stay:
                component.onContactStay(other);
                break;
            case ContactPhase::Exit:
                component.onContactExit(other);
                break;
        }
    } catch (const std::exception& e) {
        logThrow(e.what());
    } catch (...) {
        logThrow("a non-standard exception");
    }
}

// ==== Ray casts ==============================================================

// Walks the contact broadphase along a ray, keeping the nearest exact box hit.
struct PhysicsSystem::RayQuery : btBroadphaseRayCallback {
    const PhysicsSystem& system;
    Vec3 origin;
    Vec3 direction;
    float reach;
    bool found = false;
    uint32_t slot = 0;
    float distance = 0.0f;

    RayQuery(const PhysicsSystem& s, Vec3 from, Vec3 unitDirection, float maxDistance)
        : system(s), origin(from), direction(unitDirection), reach(maxDistance) {
        btVector3 d = toBullet(unitDirection);
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = d[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / d[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
        }
        m_lambda_max = maxDistance;
    }

    bool process(const btBroadphaseProxy* proxy) override {
        uint32_t s = slotOf(proxy);
        const ColliderEntry& e = system.colliders_[s];
        if (!e.registered || system.isPending(e)) {
            return true;
        }
        std::optional<float> t = e.box.rayEntry(origin, direction, reach);
        if (t && (!found || *t < distance ||
                  (*t == distance && e.serial < system.colliders_[slot].serial))) {
            found = true;
            slot = s;
            distance = *t;
        }
        return true;
    }
};

std::optional<RaycastHit> PhysicsSystem::raycast(Vec3 origin, Vec3 direction, float maxDistance) {
    Vec3 unit = direction.normalized();
    if (unit.sqrLength() == 0.0f || !(maxDistance >= 0.0f)) {
        world_.log().error("raycast needs a non-zero direction and a max distance of 0 or more");
        return std::nullopt;
    }
    float reach = std::min(maxDistance, kMaxRayDistance);
    RayQuery query(*this, origin, unit, reach);
    contactBroadphase_->rayTest(toBullet(origin), toBullet(origin + unit * reach), query);
    if (!query.found) {
        return std::nullopt;
    }
    const ColliderEntry& e = colliders_[query.slot];
    return RaycastHit{e.collider, e.object, origin + unit * query.distance, query.distance};
}

}  // namespace engine
