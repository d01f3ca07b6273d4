// Contacts: gathering a step's overlapping pairs, and dispatching the reports.
//
// Design note. Every pair the contact broadphase proposes is checked against the
// true bounds (the tree keeps pairs of its enlarged bounds a while), then tested
// exactly on the swept boxes (unturned ones by the short test); the step's pairs
// are all gathered before any game code runs. Reports reach components through the
// scene's ContactDispatch. Handlers may add, remove or destroy anything meanwhile:
// a collider is taken from its slot while it is registered there and through its
// handle otherwise, and of an object's components only the first told is reached
// by pointer (no game code has run since they were listed), the rest by handle.
#include "engine/physics/PhysicsTables.h"

#include <exception>
#include <string>

#include "engine/physics/Collider.h"
#include "engine/scene/ContactDispatch.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace engine {

using namespace physics_tables;

namespace {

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

void PhysicsSystem::gatherContacts() {
    // Each queued collider's bounds cover its motion since the last step; the motion
    // is then used up, and a mover is queued again to get plain bounds next step.
    nextQueue_.clear();
    for (uint32_t s : boundsQueue_) {
        ColliderEntry& e = colliders_[s];
        e.queued = false;
        if (!e.registered) {
            continue;
        }
        updateBounds(s);
        e.motion = e.box.center - e.sweepFrom;
        if (!(e.sweepFrom == e.box.center)) {
            e.sweepFrom = e.box.center;
            e.queued = true;
            nextQueue_.push_back(s);
        }
    }
    boundsQueue_.swap(nextQueue_);
    contactBroadphase_->calculateOverlappingPairs(dispatcher_.get());

    overlapping_.clear();
    btBroadphasePairArray& pairs =
        contactBroadphase_->getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        const btBroadphasePair& p = pairs[i];
        if (!boundsOverlap(p.m_pProxy0, p.m_pProxy1)) {
            continue;  // the broadphase keeps pairs of its enlarged bounds a while
        }
        uint32_t sa = slotOf(p.m_pProxy0);
        uint32_t sb = slotOf(p.m_pProxy1);
        const ColliderEntry& a = colliders_[sa];
        const ColliderEntry& b = colliders_[sb];
        if (a.object == b.object) {
            continue;
        }
        ColliderKey ka{sa, a.serial};
        ColliderKey kb{sb, b.serial};
        ContactPair pair = a.serial < b.serial ? ContactPair{ka, kb} : ContactPair{kb, ka};
        if (meetsNow(a, b, pair) && !isPending(a) && !isPending(b)) {
            overlapping_.push_back(pair);
        }
    }
    ++gathers_;
}

bool PhysicsSystem::meetsNow(const ColliderEntry& a, const ColliderEntry& b,
                             const ContactPair& pair) const {
    if (a.changedFor != gathers_ && b.changedFor != gathers_) {
        // Neither box nor its sweep changed since the last gather tested this pair the
        // same way: its answer then is whether the pair is in contact now.
        return tracker_.touching(pair);
    }
    Vec3 motion = b.motion - a.motion;
    return a.unturned && b.unturned ? a.box.meetsUnturned(b.box, motion)
                                    : a.box.meets(b.box, motion);
}

bool PhysicsSystem::isRegistered(ColliderKey key) const {
    return key.slot < colliders_.size() && colliders_[key.slot].registered &&
           colliders_[key.slot].serial == key.serial;
}

Collider* PhysicsSystem::colliderAt(ColliderKey key, Handle handle) const {
    const ColliderEntry& e = colliders_[key.slot];
    if (e.registered && e.serial == key.serial) {
        return e.collider;  // registered: alive, and what `handle` names
    }
    return static_cast<Collider*>(resolveHandle(handle));
}

void PhysicsSystem::report(ContactPhase phase, ColliderKey to, ColliderKey other,
                           const ContactTracker::State& state) {
    Collider* self = colliderAt(to, colliders_[to.slot].handle);
    if (self == nullptr || self->object().isDestroyPending()) {
        return;
    }
    Handle otherHandle = colliders_[other.slot].handle;
    // The reporting collider and its object's body have no contact hooks of their own
    // (both classes are final and keep the empty ones), so telling them is skipped.
    const int bodySlot = colliders_[to.slot].body;
    const Component* body =
        bodySlot >= 0 ? bodies_[static_cast<std::size_t>(bodySlot)].body : nullptr;
    Component* first = nullptr;
    std::size_t count = 0;
    for (const auto& c : self->object().components()) {
        if (c.get() != self && c.get() != body) {
            first = first == nullptr ? c.get() : first;
            ++count;
        }
    }
    if (count == 1) {
        tell(*first, phase, other, otherHandle, state);
        return;
    }
    // Handles, not pointers, past the first: game code may add, remove or destroy
    // anything meanwhile.
    std::size_t start = reportTargets_.size();
    for (const auto& c : self->object().components()) {
        if (c.get() != self && c.get() != body) {
            reportTargets_.push_back(c->handle());
        }
    }
    std::size_t end = reportTargets_.size();
    for (std::size_t i = start; i < end; ++i) {
        auto* c = i == start ? first : static_cast<Component*>(resolveHandle(reportTargets_[i]));
        if (c != nullptr && !tell(*c, phase, other, otherHandle, state)) {
            break;
        }
    }
    reportTargets_.resize(start);
}

bool PhysicsSystem::tell(Component& component, ContactPhase phase, ColliderKey other,
                         Handle otherHandle, const ContactTracker::State& state) {
    if (phase != ContactPhase::Exit && state != ContactTracker::State::Touching) {
        return false;
    }
    Collider* otherCollider = colliderAt(other, otherHandle);
    if (otherCollider == nullptr) {
        return false;
    }
    if (component.isActiveAndEnabled() && !component.isDestroyPending() &&
        !component.object().isDestroyPending()) {
        call(component, phase, *otherCollider);
    }
    return true;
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
                ContactDispatch::enter(component, other);
                break;
            case ContactPhase::Stay:
                ContactDispatch::stay(component, other);
                break;
            case ContactPhase::Exit:
                ContactDispatch::exit(component, other);
                break;
        }
    } catch (const std::exception& e) {
        logThrow(e.what());
    } catch (...) {
        logThrow("a non-standard exception");
    }
}

}  // namespace engine
