// Contacts: gathering a step's overlapping pairs, and dispatching the reports.
//
// Design note. Every pair the contact broadphase proposes is checked against the
// true bounds (the tree keeps pairs of its enlarged bounds a while), then tested
// exactly on the swept boxes; the step's pairs are all gathered before any game
// code runs. Reports reach components through the scene's ContactDispatch, by
// handle, so that handlers may add, remove or destroy anything meanwhile.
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
    for (uint32_t s : boundsQueue_) {
        ColliderEntry& e = colliders_[s];
        e.queued = false;
        if (e.registered) {
            updateBounds(s);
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
        ColliderKey ka{sa, a.serial};
        ColliderKey kb{sb, b.serial};
        ContactPair pair = a.serial < b.serial ? ContactPair{ka, kb} : ContactPair{kb, ka};
        if (a.object == b.object || !meetsNow(a, b, pair) || isPending(a) || isPending(b)) {
            continue;
        }
        overlapping_.push_back(pair);
    }
    ++gathers_;

    // This step's motion is used up; movers get plain bounds again next step.
    nextQueue_.clear();
    for (uint32_t s : boundsQueue_) {
        ColliderEntry& e = colliders_[s];
        if (e.registered && !(e.sweepFrom == e.box.center)) {
            e.sweepFrom = e.box.center;
            if (!e.queued) {
                e.queued = true;
                nextQueue_.push_back(s);
            }
        }
    }
    boundsQueue_.swap(nextQueue_);
}

bool PhysicsSystem::meetsNow(const ColliderEntry& a, const ColliderEntry& b,
                             const ContactPair& pair) const {
    if (a.changedFor != gathers_ && b.changedFor != gathers_) {
        // Neither box nor its sweep changed since the last gather tested this pair the
        // same way: its answer then is whether the pair is in contact now.
        return tracker_.touching(pair);
    }
    Vec3 motion = (b.box.center - b.sweepFrom) - (a.box.center - a.sweepFrom);
    return a.box.meets(b.box, motion);
}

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
    // The reporting collider and its object's body have no contact hooks of their own
    // (both classes are final and keep the empty ones), so telling them is skipped.
    const int bodySlot = colliders_[to.slot].body;
    const Component* body =
        bodySlot >= 0 ? bodies_[static_cast<std::size_t>(bodySlot)].body : nullptr;
    std::size_t start = reportTargets_.size();
    for (const auto& c : self->object().components()) {
        if (c.get() != self && c.get() != body) {
            reportTargets_.push_back(c->handle());
        }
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
