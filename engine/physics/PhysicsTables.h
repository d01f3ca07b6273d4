// PhysicsTables: what the physics system keeps for each registered collider and
// body, and the small conversions to and from Bullet's types. Shared by the
// physics system's own sources only; nothing outside engine/physics includes it.
#pragma once

#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>

#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Obb.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/SceneObject.h"

namespace engine {

struct PhysicsSystem::Pose {
    Vec3 position;
    Quat rotation;
    Vec3 scale = Vec3::one();
    bool operator==(const Pose&) const = default;
};

// The Bullet objects a collider slot keeps from one collider to the next, so that
// enabling a collider again (a pooled object put back in play) builds them in the
// storage they already have. Each is rebuilt from scratch there: the same state a
// new one would have.
struct PhysicsSystem::KeptParts {
    std::unique_ptr<btBoxShape> solidBox;      // the box of `solid`
    Vec3 solidHalf;                            // the half size solidBox was made with
    std::unique_ptr<btCollisionObject> solid;  // a solid without a body, fixed
    std::unique_ptr<btBoxShape> bodyBox;       // the box within its body's shape
    Vec3 bodyHalf;                             // the half size bodyBox was made with
};

// Whether a collider's transform moved since its pose was taken, kept beside the
// table (slot for slot) so that the step's look at every collider touches little.
// Colliders on one object are chained through their watches: the transform's
// watch mark is the first slot plus one.
struct PhysicsSystem::PoseWatch {
    Transform* transform = nullptr;  // its object's; null for a free or leaving slot
    uint32_t seenMoves = 0;          // the transform's moves() when the pose was taken
    int nextOnTransform = -1;        // the next collider slot watching the same transform, or -1
};

struct PhysicsSystem::ColliderEntry {
    Collider* collider = nullptr;  // null: a free slot
    Handle handle;                 // resolves the collider while it leaves
    SceneObject* object = nullptr;
    uint64_t serial = 0;                 // the order colliders were enabled in; 0 for a free slot
    bool registered = false;             // false while leaving
    bool queued = false;                 // in boundsQueue_ (kept while the slot changes hands)
    bool solidAdded = false;             // kept.solid is in the dynamics world
    int body = -1;                       // slot of the body on its object, or -1
    int nextOnBody = -1;                 // the next collider slot of the same body, or -1
    int group = 0;                       // contact broadphase group
    Pose pose;                           // the pose `box` was made from
    Obb box;                             // the world box now
    bool unturned = true;                // box.isAxisAligned()
    Vec3 extent{0.5f, 0.5f, 0.5f};       // box.boundsExtent(), kept while it only moves
    Vec3 offset;                         // from the object's position to the box centre
    Vec3 sweepFrom;                      // the box centre at the last step
    Vec3 motion;                         // of the box centre over this step, once gathered
    uint64_t changedFor = 0;             // the last gather whose bounds it changed before
    btBroadphaseProxy* proxy = nullptr;  // in the contact broadphase
    KeptParts kept;
};

struct PhysicsSystem::BodyEntry {
    PhysicsBody* body = nullptr;  // null: a free slot
    SceneObject* object = nullptr;
    int firstCollider = -1;                  // slot of its first collider (see nextOnBody)
    std::unique_ptr<btCompoundShape> boxes;  // its solid colliders' boxes together, or empty
    std::unique_ptr<btRigidBody> rigid;      // kept for the next body in the slot
    bool added = false;                      // rigid is in the dynamics world
    bool dynamic = false;                    // moved by the dynamics world
    Pose pose;                               // the pose last taken from or written to its transform
    uint32_t seenMoves = 0;                  // the transform's moves() when `pose` was taken
    // Forces and torques added this step, carried over when the body is rebuilt.
    btVector3 force{0.0f, 0.0f, 0.0f};
    btVector3 torque{0.0f, 0.0f, 0.0f};
};

namespace physics_tables {

inline btVector3 toBullet(Vec3 v) {
    return {v.x, v.y, v.z};
}
inline Vec3 fromBullet(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline Quat fromBullet(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}
inline btTransform toBullet(Vec3 position, Quat rotation) {
    return btTransform(btQuaternion(rotation.x, rotation.y, rotation.z, rotation.w),
                       toBullet(position));
}
inline Vec3 componentMin(Vec3 a, Vec3 b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
}
inline Vec3 componentMax(Vec3 a, Vec3 b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
}

// Makes `object` anew: on the heap the first time, then in the storage it already
// has, so that a kept Bullet object starts over exactly as a new one would.
template <class T, class... Args>
T& renew(std::unique_ptr<T>& object, Args&&... args) {
    if (object == nullptr) {
        object = std::make_unique<T>(std::forward<Args>(args)...);
    } else {
        T* at = object.get();
        at->~T();
        ::new (static_cast<void*>(at)) T(std::forward<Args>(args)...);
    }
    return *object;
}

// Slot numbers ride in the proxies' client pointer, offset so that none is null.
inline void* proxyTag(uint32_t slot) {
    return reinterpret_cast<void*>(static_cast<uintptr_t>(slot) + 1);
}
inline uint32_t slotOf(const btBroadphaseProxy* proxy) {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(proxy->m_clientObject) - 1);
}

}  // namespace physics_tables

// Inline, as the step sets the bounds of every mover and tests every proposed pair.
inline void PhysicsSystem::updateBounds(uint32_t slot) {
    ColliderEntry& e = colliders_[slot];
    if ((e.box.center - e.sweepFrom).sqrLength() > kMaxSweep * kMaxSweep) {
        e.sweepFrom = e.box.center;  // a teleport, not a motion to sweep
    }
    e.changedFor = gathers_;
    Vec3 lo = physics_tables::componentMin(e.box.center, e.sweepFrom) - e.extent;
    Vec3 hi = physics_tables::componentMax(e.box.center, e.sweepFrom) + e.extent;
    contactBroadphase_->setAabb(e.proxy, physics_tables::toBullet(lo), physics_tables::toBullet(hi),
                                dispatcher_.get());
}

inline bool PhysicsSystem::isPending(const ColliderEntry& e) const {
    return e.collider->isDestroyPending() || e.object->isDestroyPending();
}

}  // namespace engine
