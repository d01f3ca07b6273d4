// Pose sync between the scene's transforms and the physics side.
//
// Design note. Before a step, kinematic bodies and colliders without a dynamic
// body take their transforms' poses, and a dynamic body whose transform was moved
// by game code is teleported; after the rigid-body step, dynamic bodies write their
// poses back. A collider's box is rebuilt only when its rotation or scale changed;
// a plain move shifts the box by the kept offset, the common case.
#include "engine/physics/PhysicsTables.h"

#include <bit>
#include <cstring>
#include <utility>

#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace engine {

using namespace physics_tables;

namespace {
template <class T>
bool sameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

void PhysicsSystem::queueBounds(uint32_t slot) {
    ColliderEntry& e = colliders_[slot];
    if (!e.queued) {
        e.queued = true;
        boundsQueue_.push_back(slot);
    }
}

bool PhysicsSystem::readPose(uint32_t slot) {
    const PoseWatch& w = watches_[slot];
    if (w.transform->moves() == w.seenMoves) {
        return false;  // not moved since the last read: most colliders, most steps
    }
    return takePose(slot);
}

bool PhysicsSystem::takePose(uint32_t slot) {
    ColliderEntry& e = colliders_[slot];
    const Transform& t = e.object->transform();
    watches_[slot].seenMoves = t.moves();
    // A root's world pose is its local one. Left dirty, it is on the list of moved
    // transforms, which brings it up to date at the next step.
    bool root = t.parent() == nullptr;
    Vec3 position = root ? t.localPosition() : t.position();
    Pose now{position, root ? t.localRotation() : t.rotation(),
             root ? t.localScale() : t.lossyScale()};
    // The same bits are the cheap common answer; different bits may still be equal
    // values (0 and -0), which the compare of the values decides.
    bool unchangedBits =
        sameBits(now.rotation, e.pose.rotation) && sameBits(now.scale, e.pose.scale);
    if (!unchangedBits && (!(now.rotation == e.pose.rotation) || !(now.scale == e.pose.scale))) {
        turnBox(slot, now);
        return true;
    }
    if (position == e.pose.position) {
        return false;
    }
    e.box.center = position + e.offset;  // moved without turning: the common case
    e.pose = now;
    if (e.solidAdded) {
        moveSolid(e);
    }
    queueBounds(slot);
    return true;
}

void PhysicsSystem::turnBox(uint32_t slot, const Pose& now) {
    ColliderEntry& e = colliders_[slot];
    bool rescaled = !(now.scale == e.pose.scale);
    e.box = Obb::fromPose(now.position, now.rotation, now.scale, e.collider->center(),
                          e.collider->size());
    e.offset = e.box.center - now.position;
    e.extent = e.box.boundsExtent();
    e.unturned = e.box.isAxisAligned();
    e.pose = now;
    if (e.solidAdded) {
        if (rescaled) {
            solidMoved_ = true;
            makeSolid(e);
        } else {
            moveSolid(e);
        }
    }
    queueBounds(slot);
}

void PhysicsSystem::moveSolid(ColliderEntry& e) {
    solidMoved_ = true;
    e.kept.solid->setWorldTransform(toBullet(e.box.center, e.pose.rotation));
    dynamics_->updateSingleAabb(e.kept.solid.get());
}

void PhysicsSystem::pushPoses() {
    for (uint32_t s = 0; addedBodies_ > 0 && s < bodies_.size(); ++s) {
        BodyEntry& b = bodies_[s];
        if (!b.added) {
            continue;
        }
        const Transform& t = b.object->transform();
        if (t.moves() == b.seenMoves) {
            continue;
        }
        Pose now{t.position(), t.rotation(), t.lossyScale()};
        b.seenMoves = t.moves();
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
        if (b.dynamic) {
            b.rigid->activate(true);
            rigidAwake_ = true;
        } else {
            solidMoved_ = true;  // may wake sleeping bodies it now touches
        }
    }
    takeMovedPoses();
}

void PhysicsSystem::takeMovedPoses() {
    // No collider comes or goes and no transform moves while poses are taken. Fixed
    // solids reach the dynamics world in slot order, as a walk of the whole table
    // would take them, whichever moved first; the rest (nearly all movers) touch only
    // the contact side, whose reports do not depend on the order.
    for (Transform* t : movedTransforms_) {
        t->takeOffMovedList();
        for (int s = static_cast<int>(t->watchMark()) - 1; s >= 0;
             s = watches_[s].nextOnTransform) {
            if (colliders_[s].solidAdded) {
                movedSlots_[static_cast<std::size_t>(s) / 64] |= uint64_t{1} << (s % 64);
            } else {
                takeMovedPose(static_cast<uint32_t>(s));
            }
        }
    }
    movedTransforms_.clear();
    for (std::size_t word = 0; word < movedSlots_.size(); ++word) {
        for (uint64_t bits = std::exchange(movedSlots_[word], 0u); bits != 0; bits &= bits - 1) {
            takeMovedPose(static_cast<uint32_t>(word * 64 +
                                                static_cast<std::size_t>(std::countr_zero(bits))));
        }
    }
}

void PhysicsSystem::takeMovedPose(uint32_t slot) {
    PoseWatch& w = watches_[slot];
    const Transform& t = *w.transform;
    if (t.moves() == w.seenMoves) {
        return;  // read since it moved (a dynamic body's pose written back)
    }
    ColliderEntry& e = colliders_[slot];
    if (e.body >= 0 && bodies_[static_cast<std::size_t>(e.body)].dynamic) {
        return;  // its body's pose comes from the dynamics world
    }
    if (t.parent() != nullptr || e.solidAdded || !sameBits(t.localRotation(), e.pose.rotation) ||
        !sameBits(t.localScale(), e.pose.scale)) {
        takePose(slot);
        return;
    }
    // A root trigger that moved without turning, the common case, as takePose would
    // take it.
    w.seenMoves = t.moves();
    Vec3 position = t.localPosition();
    if (!(position == e.pose.position)) {
        e.box.center = position + e.offset;
        e.pose.position = position;
        queueBounds(slot);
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
        b.seenMoves = t.moves();
        for (int c = b.firstCollider; c >= 0; c = colliders_[c].nextOnBody) {
            readPose(static_cast<uint32_t>(c));
        }
    }
}

void PhysicsSystem::syncTransforms() {
    for (uint32_t s = 0; s < colliders_.size(); ++s) {
        if (colliders_[s].registered && readPose(s)) {
            updateBounds(s);
        }
    }
}

}  // namespace engine
