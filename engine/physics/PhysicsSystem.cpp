// PhysicsSystem: the system's life, the order of one step, and the table of
// registered colliders (their slots, broadphase proxies and fixed solids).
//
// Design note. The step's parts live in their own sources: PhysicsPoses.cpp (poses
// between transforms and the physics side), PhysicsBodies.cpp (bodies and the
// rigid-body step), PhysicsContacts.cpp (gathering pairs and dispatching reports)
// and PhysicsQueries.cpp (ray casts). They share the tables in PhysicsTables.h.
#include "engine/physics/PhysicsSystem.h"

#include "engine/physics/PhysicsTables.h"

#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace engine {

using namespace physics_tables;

namespace {

// Contact broadphase groups: a pair is proposed only when it holds a trigger and a body.
constexpr int kBodySolid = 1;
constexpr int kBodyTrigger = 2;
constexpr int kFixedSolid = 4;
constexpr int kFixedTrigger = 8;

// Room the tables take up front, so that a level's colliders and bodies (the
// heaviest shipped level peaks near 100 and 60), pooled ones put in play included,
// never grow them mid-level. More grow the tables as usual.
constexpr std::size_t kColliderRoom = 256;
constexpr std::size_t kBodyRoom = 128;
// Reports nested in handlers (a handler that ends another contact) that the kept
// stack of report targets holds without growing; deeper nesting grows it.
constexpr std::size_t kNestedReports = 4;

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

}  // namespace

// ==== Life ===================================================================

PhysicsSystem::PhysicsSystem(World& world)
    : world_(world),
      noShape_(std::make_unique<btEmptyShape>()),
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
    colliders_.reserve(kColliderRoom);
    fitColliderBuffers();
    bodies_.reserve(kBodyRoom);
    freeBodies_.reserve(kBodyRoom);
}

PhysicsSystem::~PhysicsSystem() = default;

PhysicsSystem& PhysicsSystem::of(World& world) {
    if (auto* system = world.system<PhysicsSystem>()) {
        return *system;
    }
    return world.addSystem<PhysicsSystem>(world);
}

void PhysicsSystem::onPhysicsStep(World&, float dt) {
    pushPoses();
    stepRigidBodies(dt);
    gatherContacts();
    tracker_.update(overlapping_, *this);
}

// ==== Colliders ==============================================================

uint32_t PhysicsSystem::takeColliderSlot() {
    if (!freeColliders_.empty()) {
        uint32_t slot = freeColliders_.back();
        freeColliders_.pop_back();
        return slot;
    }
    colliders_.emplace_back();
    watches_.emplace_back();
    fitColliderBuffers();
    return static_cast<uint32_t>(colliders_.size() - 1);
}

void PhysicsSystem::fitColliderBuffers() {
    // What a step keeps per collider grows with the table, never within a step.
    std::size_t room = colliders_.capacity();
    watches_.reserve(room);
    movedTransforms_.reserve(room);
    movedSlots_.resize((room + 63) / 64, 0u);
    freeColliders_.reserve(room);
    boundsQueue_.reserve(room);
    nextQueue_.reserve(room);
    overlapping_.reserve(room);
    tracker_.reserve(room);
}

void PhysicsSystem::watchTransform(uint32_t slot) {
    Transform& t = colliders_[slot].object->transform();
    PoseWatch& w = watches_[slot];
    w.transform = &t;
    w.nextOnTransform = static_cast<int>(t.watchMark()) - 1;
    t.watch(&movedTransforms_, slot + 1);
}

void PhysicsSystem::unwatchTransform(uint32_t slot) {
    PoseWatch& w = watches_[slot];
    Transform& t = *w.transform;
    auto first = static_cast<int>(t.watchMark()) - 1;
    if (first == static_cast<int>(slot)) {
        int next = w.nextOnTransform;
        t.watch(next >= 0 ? &movedTransforms_ : nullptr, static_cast<uint32_t>(next + 1));
    } else {
        int before = first;
        while (watches_[before].nextOnTransform != static_cast<int>(slot)) {
            before = watches_[before].nextOnTransform;
        }
        watches_[before].nextOnTransform = w.nextOnTransform;
    }
    w = PoseWatch{};
}

void PhysicsSystem::freeColliderSlot(uint32_t slot) {
    ColliderEntry& e = colliders_[slot];
    KeptParts kept = std::move(e.kept);
    bool queued = e.queued;
    e = ColliderEntry{};
    e.kept = std::move(kept);
    e.queued = queued;
    freeColliders_.push_back(slot);
}

void PhysicsSystem::addCollider(Collider& collider) {
    uint32_t slot = takeColliderSlot();
    ColliderEntry& e = colliders_[slot];
    e.collider = &collider;
    e.handle = collider.handle();
    e.object = &collider.object();
    e.serial = ++nextSerial_;
    e.registered = true;
    e.pose.scale = {NAN, NAN, NAN};  // no pose yet: takePose makes the box
    watchTransform(slot);
    collider.slot_.system = this;
    collider.slot_.index = static_cast<int>(slot);
    reportTargets_.reserve(kNestedReports * e.object->components().size());
    takePose(slot);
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
    unwatchTransform(slot);
    contactBroadphase_->destroyProxy(e.proxy, dispatcher_.get());
    e.proxy = nullptr;
    dropSolid(e);
    if (e.body >= 0) {
        rebuildBody(static_cast<uint32_t>(e.body));
    }
    // Game code runs from here on; the slot stays reserved until its exits are told.
    tracker_.remove(key, *this);
    freeColliderSlot(slot);
}

void PhysicsSystem::refreshCollider(Collider& collider) {
    auto slot = static_cast<uint32_t>(collider.slot_.index);
    ColliderEntry& e = colliders_[slot];
    dropSolid(e);
    e.pose.scale = {NAN, NAN, NAN};  // forces a new box from the new fields
    takePose(slot);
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

void PhysicsSystem::makeSolid(ColliderEntry& e) {
    dropSolid(e);
    KeptParts& k = e.kept;
    Vec3 half{e.box.half[0], e.box.half[1], e.box.half[2]};
    if (k.solidBox == nullptr || !(k.solidHalf == half)) {
        renew(k.solidBox, toBullet(half));
        k.solidHalf = half;
    }
    btCollisionObject& solid = renew(k.solid);
    solid.setCollisionShape(k.solidBox.get());
    solid.setWorldTransform(toBullet(e.box.center, e.pose.rotation));
    solid.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    solid.setFriction(kFriction);
    solid.setRestitution(kBounciness);
    solid.forceActivationState(ISLAND_SLEEPING);
    dynamics_->addCollisionObject(&solid, btBroadphaseProxy::StaticFilter,
                                  btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    e.solidAdded = true;
}

void PhysicsSystem::dropSolid(ColliderEntry& e) {
    if (e.solidAdded) {
        dynamics_->removeCollisionObject(e.kept.solid.get());
        e.solidAdded = false;
    }
}

}  // namespace engine
