/*
 * Runs one pass over the enrolled animators per frame and routes clip events to component
 * operations. enrol() appends to animators_, onAfterUpdate() advances the live entries and drops
 * the rest, and dispatch(), open to Animator as a friend, looks an event name up in the shared
 * table and calls it on the object's components. Event code may change the animator list or the
 * components while a pass runs, so both loops work from a count or a list of handles taken
 * beforehand.
 */
#include "engine/animation/AnimationSystem.h"

#include <algorithm>
#include <exception>

#include "engine/animation/AnimationEvents.h"
#include "engine/animation/Animator.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace engine {

AnimationSystem& AnimationSystem::of(World& world) {
    if (auto* existing = world.system<AnimationSystem>()) {
        return *existing;
    }
    // Clips call the operations of the types the world's files may name.
    const ComponentRegistry* registry = world.registry();
    return world.addSystem<AnimationSystem>(registry != nullptr ? &registry->animationEvents()
                                                                : nullptr);
}

void AnimationSystem::enrol(Animator& animator) {
    // The flag mirrors membership of animators_; the pass clears it when it drops a disabled
    // animator.
    animator.enrolled_ = true;
    animators_.emplace_back(animator);
}

void AnimationSystem::onAfterUpdate(World& world) {
    float dt = world.time().deltaTime();
    // Animators enrolled by an event during this pass wait for the next frame.
    std::size_t count = animators_.size();
    bool dropped = false;
    // Indexing stays valid if enrol() grows the vector during advance(), where an iterator could
    // dangle. Dropped slots are only nulled here and erased after the loop: with the second of
    // three disabled, slots 0 and 2 still advance, then the list shrinks to two.
    for (std::size_t i = 0; i < count; ++i) {
        Animator* a = animators_[i].get();
        if (a != nullptr && !a->isActiveAndEnabled()) {
            a->enrolled_ = false;
            animators_[i] = nullptr;
            a = nullptr;
        }
        if (a == nullptr) {
            dropped = true;
            continue;
        }
        // An animator awaiting destruction is skipped but keeps its slot until its reference goes
        // null or it is disabled.
        if (!a->isDestroyPending() && !a->object().isDestroyPending()) {
            a->advance(dt, *this);
        }
    }
    if (dropped) {
        std::erase_if(animators_, [](const Ref<Animator>& r) { return !r; });
    }
}

void AnimationSystem::dispatch(SceneObject& object, const std::string& name,
                               std::string_view clipName) {
    World& world = object.world();
    // Without a table every name counts as unknown and is reported below.
    const std::vector<AnimationEvents::Invoke>* ways = events_ ? events_->find(name) : nullptr;
    if (ways == nullptr) {
        reportOnce(world, "unknown:" + name,
                   "animation event '" + name + "' (clip '" + std::string(clipName) +
                       "') names no operation; list it in its class's describeEvents and add "
                       "the class to the AnimationEvents table the AnimationSystem was given",
                   object.name());
        return;
    }
    // Handles are collected before any call, since an operation may add, disable or destroy
    // components. Each is resolved and checked again just before its turn.
    receivers_.clear();
    for (const auto& c : object.components()) {
        if (c->isActiveAndEnabled() && !c->isDestroyPending()) {
            receivers_.push_back(c->handle());
        }
    }
    bool called = false;
    for (Handle h : receivers_) {
        Component* c = Ref<Component>::fromHandle(h).get();
        if (c == nullptr || !c->isActiveAndEnabled()) {
            continue;
        }
        for (const AnimationEvents::Invoke& invoke : *ways) {
            try {
                if (invoke(*c)) {
                    called = true;
                    // One call per component is enough: if both a base and a derived class list
                    // the name, the first entry that fits wins.
                    break;
                }
            } catch (const std::exception& e) {
                world.log().error(std::string(c->typeName()) + "." + name + " threw: " + e.what(),
                                  object.name());
                // A throwing operation was still received, so it must not also be reported as
                // unreceived. The other components still get the event.
                called = true;
                break;
            }
        }
    }
    if (!called) {
        reportOnce(world, "unreceived:" + name,
                   "animation event '" + name + "' (clip '" + std::string(clipName) +
                       "') found no enabled component offering it on this object",
                   object.name());
    }
}

// Keys hold the kind of problem and the event name, not the clip or object, so a second object
// with the same problem stays silent.
void AnimationSystem::reportOnce(World& world, const std::string& key, const std::string& message,
                                 const std::string& context) {
    if (std::find(reported_.begin(), reported_.end(), key) != reported_.end()) {
        return;
    }
    reported_.push_back(key);
    world.log().error(message, context);
}

}  // namespace engine
