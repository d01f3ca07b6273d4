// World: the world table and the running world, the lifecycle steps of
// components (creation, enabling, destruction), the frame loop with its hook
// lists and systems, and scene loads. The scene's structure (slots, objects,
// activation, templates, queries) is in WorldObjects.cpp.
//
// Design note. Every component step runs through guarded(), which marks the
// world as running and turns a throw into a log line; it stays inline in this
// file, as the frame loop calls it for every listed component and hook.
#include "engine/scene/World.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace engine {

// ==== World table ============================================================

namespace {
struct WorldEntry {
    World* world = nullptr;
    uint16_t generation = 0;
};
std::array<WorldEntry, World::kMaxWorlds> g_worlds;

// The world running a call on this thread, and the one that ran (or was made) last.
thread_local World* t_running = nullptr;
thread_local Handle t_last;

// The hook each component hook list is for.
constexpr std::array<uint8_t, kComponentHookListCount> kHookOf = {
    kFrameHook, kAfterFrameHook, kPhysicsStepHook, kApplicationPauseHook};

// Room for `needed` entries in `list`, growing it by at least half when it grows.
template <class List>
void keepRoom(List& list, std::size_t needed) {
    if (needed > list.capacity()) {
        list.reserve(std::max(needed, list.capacity() + list.capacity() / 2));
    }
}

World* worldAt(uint16_t index, uint16_t generation) {
    if (index >= World::kMaxWorlds) {
        return nullptr;
    }
    const WorldEntry& e = g_worlds[index];
    return e.generation == generation ? e.world : nullptr;
}

}  // namespace

EngineObject* resolveHandle(Handle handle) {
    if (!handle.isSet()) {
        return nullptr;
    }
    World* world = World::fromHandle(handle);
    return world ? world->lookup(handle) : nullptr;
}

World* World::fromHandle(Handle handle) {
    return worldAt(handle.world, handle.worldGeneration);
}

bool isOfRunningWorld(Handle handle) {
    const World* running = t_running;
    return running == nullptr || World::fromHandle(handle) == running;
}

EventHearing EngineObject::eventHearing(Handle handle) {
    if (!handle.isSet()) {
        return EventHearing::Hears;  // not registered yet: it lives as long as its handler
    }
    if (resolveHandle(handle) == nullptr) {
        return EventHearing::Gone;
    }
    return isOfRunningWorld(handle) ? EventHearing::Hears : EventHearing::OtherWorld;
}

// Marks a world as running for the length of one call; calls nest.
class World::Running {
  public:
    explicit Running(World& world) : previous_(t_running) {
        t_running = &world;
        t_last.world = world.index_;
        t_last.worldGeneration = world.generation_;
    }
    ~Running() { t_running = previous_; }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

  private:
    World* previous_;
};

World* World::running() {
    return t_running;
}

World* World::current() {
    return t_running != nullptr ? t_running : worldAt(t_last.world, t_last.worldGeneration);
}

void World::forgetStatic(const void* key) {
    for (WorldEntry& e : g_worlds) {
        if (e.world != nullptr) {
            e.world->statics_.forget(key);
        }
    }
}

World::World() : World(std::make_unique<FixedStepClock>(), Random::kDefaultSeed) {}

World::World(std::unique_ptr<Clock> clock, uint64_t seed)
    : clock_(std::move(clock)), random_(seed) {
    auto free = std::find_if(g_worlds.begin(), g_worlds.end(),
                             [](const WorldEntry& e) { return e.world == nullptr; });
    if (free == g_worlds.end()) {
        std::fprintf(stderr, "World: more than %d worlds alive; destroy old worlds first\n",
                     kMaxWorlds);
        std::abort();
    }
    free->world = this;
    ++free->generation;
    index_ = static_cast<uint16_t>(free - g_worlds.begin());
    generation_ = free->generation;
    t_last.world = index_;
    t_last.worldGeneration = generation_;
    reserveLists();
}

void World::reserveLists() {
    pendingFirstFrame_.reserve(kListsReserved);
    destroyQueue_.reserve(kListsReserved);
    roots_.reserve(kListsReserved);
    for (HookList<Component>& list : componentHooks_) {
        list.reserve(kListsReserved);
    }
    systems_.reserve(kSystemsReserved);
    systemTraits_.reserve(kSystemsReserved);
    systemSlots_.reserve(kSystemTypesReserved);
    for (HookList<System>& list : systemHooks_) {
        list.reserve(kSystemsReserved);
    }
}

World::~World() {
    Running running(*this);
    // Tear down like a scene unload: every object gets its disable and destruction steps.
    destroyQueue_.clear();
    for (auto* list : {&roots_, &templateRoots_}) {
        while (!list->empty()) {
            destroyObjectNow(list->back()->object());
        }
    }
    dropServiceSystems();
    g_worlds[index_].world = nullptr;
}

void World::dropServiceSystems() {
    // Latest rank first: tweens, then routines, as the frame runs them the other way.
    while (true) {
        std::size_t pick = systems_.size();
        for (std::size_t i = 0; i < systems_.size(); ++i) {
            if (systems_[i] && systemTraits_[i].droppedFirst &&
                (pick == systems_.size() || systemTraits_[i].rank > systemTraits_[pick].rank)) {
                pick = i;
            }
        }
        if (pick == systems_.size()) {
            return;
        }
        System* gone = systems_[pick].get();
        for (System*& slot : systemSlots_) {
            slot = slot == gone ? nullptr : slot;
        }
        for (HookList<System>& list : systemHooks_) {
            list.remove(systemKey(systemTraits_[pick].rank, pick));
        }
        systemTraits_[pick].droppedFirst = false;
        systems_[pick].reset();
    }
}

template <class F>
void World::guarded(Component& component, const char* hook, F&& step) {
    Handle handle = component.handle();
    Running running(*this);
    try {
        step();
    } catch (const std::exception& e) {
        logThrow(handle, hook, e.what());
    } catch (...) {
        logThrow(handle, hook, "a non-standard exception");
    }
}

void World::logThrow(Handle component, const char* hook, const char* what) {
    // The step may have destroyed its own component before throwing.
    auto* alive = static_cast<Component*>(lookup(component));
    std::string type = alive ? alive->typeName() : "Component";
    log_.error(type + "." + hook + " threw: " + what,
               alive ? alive->object().name() : std::string_view{});
}

void World::createAndEnable(Component& c) {
    Handle handle = c.handle();
    if (!c.created_) {
        c.created_ = true;
        c.order_ = nextComponentOrder_++;
        c.hooks_ = c.hooks();
        pendingFirstFrame_.push_back(handle);
        guarded(c, "onCreate", [&] { c.onCreate(); });
        if (lookup(handle) == nullptr) {
            return;
        }
    }
    if (c.enabled_ && !c.enableCalled_ && !c.destroyPending_ && c.object_->activeInHierarchy_) {
        c.enableCalled_ = true;
        relist(c);
        guarded(c, "onEnable", [&] { c.onEnable(); });
    }
}

void World::makeRoomFor(const Component& c) {
    // Holes that components freed during a frame leave stay until its end: the
    // lists' own reserve covers them.
    const uint8_t hooks = c.hooks();
    ++madeComponents_;
    keepRoom(pendingFirstFrame_, madeComponents_ + kListsReserved);
    for (std::size_t list = 0; list < kComponentHookListCount; ++list) {
        if ((hooks & kHookOf[list]) != 0) {
            keepRoom(componentHooks_[list], ++hookedComponents_[list] + kListsReserved);
        }
    }
}

void World::dropRoomOf(const Component& c) {
    const uint8_t hooks = c.hooks();
    --madeComponents_;
    for (std::size_t list = 0; list < kComponentHookListCount; ++list) {
        if ((hooks & kHookOf[list]) != 0) {
            --hookedComponents_[list];
        }
    }
}

void World::disableComponent(Component& c) {
    if (!c.enableCalled_) {
        return;
    }
    c.enableCalled_ = false;
    relist(c);
    guarded(c, "onDisable", [&] { c.onDisable(); });
}

void World::refreshEnabled(Component& c) {
    if (c.object_ == nullptr || !c.object_->activeInHierarchy_) {
        return;
    }
    if (c.enabled_) {
        createAndEnable(c);
    } else {
        disableComponent(c);
    }
}

// ==== Destruction ============================================================

void World::destroy(SceneObject& object) {
    if (!object.destroyPending_) {
        destroyQueue_.push_back(object.handle());
        // Routines end from the moment destruction is asked, not at the end of the frame.
        forEachInTree(object, [this](SceneObject& o) {
            o.destroyPending_ = true;
            for (const auto& c : o.components_) {
                tellComponentStops(c->handle());
            }
        });
    }
}

void World::destroy(Component& component) {
    if (!component.destroyPending_) {
        component.destroyPending_ = true;
        destroyQueue_.push_back(component.handle());
        tellComponentStops(component.handle());
    }
}

void World::destroyImmediate(SceneObject& object) {
    destroyObjectNow(object);
}

void World::destroyImmediate(Component& component) {
    destroyComponentNow(component);
}

template <class Visit>
void World::forEachInTree(SceneObject& root, Visit&& visit) {
    // Handles, not pointers: a step may destroy or re-parent parts of the tree.
    HandleStack::Segment stack(walkHandles_);
    stack.push(root.handle());
    while (!stack.empty()) {
        Handle h = stack.pop();
        auto* o = static_cast<SceneObject*>(lookup(h));
        if (o == nullptr) {
            continue;
        }
        visit(*o);
        if ((o = static_cast<SceneObject*>(lookup(h))) == nullptr) {
            continue;  // the visit destroyed it, and its subtree with it
        }
        const std::vector<Transform*>& children = o->transform_.children_;
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            stack.push((*it)->object().handle());
        }
    }
}

void World::callDestroySteps(SceneObject& root) {
    forEachInTree(root, [&](SceneObject& o) {
        HandleStack::Segment components(walkHandles_);
        pushComponentHandles(o, components);
        for (std::size_t i = 0; i < components.size(); ++i) {
            if (auto* c = static_cast<Component*>(lookup(components[i]))) {
                disableComponent(*c);
            }
        }
    });
    forEachInTree(root, [&](SceneObject& o) {
        HandleStack::Segment components(walkHandles_);
        pushComponentHandles(o, components);
        for (std::size_t i = 0; i < components.size(); ++i) {
            auto* c = static_cast<Component*>(lookup(components[i]));
            if (c != nullptr && c->created_) {
                c->created_ = false;
                guarded(*c, "onDestroy", [&] { c->onDestroy(); });
            }
        }
    });
}

void World::freeTree(SceneObject& object) {
    for (Transform* child : object.transform_.children_) {
        child->parent_ = nullptr;
        freeTree(child->object());
    }
    object.transform_.children_.clear();
    for (auto& c : object.components_) {
        unlist(*c);
        unregisterObject(*c);
        dropRoomOf(*c);
    }
    object.components_.clear();
    unregisterObject(object);
    --objectCount_;
    delete &object;
}

void World::destroyObjectNow(SceneObject& object) {
    Handle self = object.handle();
    forEachInTree(object, [](SceneObject& o) { o.destroyPending_ = true; });
    callDestroySteps(object);
    auto* alive = static_cast<SceneObject*>(lookup(self));
    if (alive == nullptr) {
        return;  // a destruction step destroyed it already
    }
    Transform& t = alive->transform_;
    std::vector<Transform*>& from =
        t.parent_ ? t.parent_->children_ : (alive->template_ ? templateRoots_ : roots_);
    eraseFromList(from, &t);
    t.parent_ = nullptr;
    freeTree(*alive);
}

void World::destroyComponentNow(Component& c) {
    Handle self = c.handle();
    c.destroyPending_ = true;
    disableComponent(c);
    if (lookup(self) != nullptr && c.created_) {
        c.created_ = false;
        guarded(c, "onDestroy", [&] { c.onDestroy(); });
    }
    if (lookup(self) == nullptr) {
        return;
    }
    tellComponentStops(self);
    unlist(c);
    auto& list = c.object_->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
    unregisterObject(c);
    dropRoomOf(c);
    list.erase(it);
}

void World::processDestroyQueue() {
    // Destruction steps may ask for more destruction; keep going until none is left.
    while (!destroyQueue_.empty()) {
        HandleStack::Segment batch(walkHandles_);
        for (Handle h : destroyQueue_) {
            batch.push(h);
        }
        destroyQueue_.clear();
        for (std::size_t i = 0; i < batch.size(); ++i) {
            EngineObject* target = lookup(batch[i]);
            if (auto* o = dynamic_cast<SceneObject*>(target)) {
                destroyObjectNow(*o);
            } else if (auto* c = dynamic_cast<Component*>(target)) {
                destroyComponentNow(*c);
            }
        }
    }
}

// ==== Frame loop =============================================================

void World::runFirstFrameSteps() {
    // The components still waiting close up at the front of the list, in order,
    // as it is walked: a step only ever appends to it.
    std::size_t count = pendingFirstFrame_.size();
    std::size_t waiting = 0;
    for (std::size_t i = 0; i < count; ++i) {
        Handle h = pendingFirstFrame_[i];
        auto* c = static_cast<Component*>(lookup(h));
        if (c == nullptr || c->started_) {
            continue;
        }
        if (!c->enableCalled_ || c->destroyPending_) {
            pendingFirstFrame_[waiting++] = h;
            continue;
        }
        c->started_ = true;
        relist(*c);
        if ((c->hooks_ & kFirstFrameHook) != 0) {
            guarded(*c, "onFirstFrame", [&] { c->onFirstFrame(); });
        }
    }
    // Components created during these steps wait for the next frame, after those.
    pendingFirstFrame_.erase(pendingFirstFrame_.begin() + static_cast<std::ptrdiff_t>(waiting),
                             pendingFirstFrame_.begin() + static_cast<std::ptrdiff_t>(count));
}

void World::relist(Component& c) {
    // A list holds the components whose hook would run now: enabled on an active
    // object and, but for the pause, started. Destruction asked for is checked
    // where the hook runs; the lists let go only when the component is freed.
    for (std::size_t list = 0; list < kComponentHookListCount; ++list) {
        auto bit = static_cast<uint8_t>(1u << list);
        bool runs = (list == kApplicationPauseList || c.started_);
        bool wanted = (c.hooks_ & kHookOf[list]) != 0 && c.enableCalled_ && runs;
        if (wanted && (c.listed_ & bit) == 0) {
            componentHooks_[list].add(c, c.order_);
            c.listed_ |= bit;
        } else if (!wanted && (c.listed_ & bit) != 0) {
            componentHooks_[list].remove(c.order_);
            c.listed_ &= static_cast<uint8_t>(~bit);
        }
    }
}

void World::unlist(Component& c) {
    for (std::size_t list = 0; list < kComponentHookListCount; ++list) {
        if ((c.listed_ & (1u << list)) != 0) {
            componentHooks_[list].remove(c.order_);
        }
    }
    c.listed_ = 0;
}

template <class F>
void World::runComponentHook(ComponentHookList list, const char* hook, F&& step) {
    componentHooks_[list].forEach([&](Component& c) {
        if (c.enableCalled_ && c.started_ && !c.destroyPending_ && !c.object_->destroyPending_) {
            guarded(c, hook, [&] { step(c); });
        }
    });
}

void World::runPhysicsSteps() {
    float step = time_.fixedDeltaTime();
    physicsAccumulator_ += time_.deltaTime();
    int steps = 0;
    while (physicsAccumulator_ >= step && steps < kMaxPhysicsStepsPerFrame) {
        physicsAccumulator_ -= step;
        ++steps;
        runComponentHook(kPhysicsStepList, "onPhysicsStep",
                         [](Component& c) { c.onPhysicsStep(); });
        forEachSystem(kSystemPhysicsHook, "onPhysicsStep",
                      [&](System& s) { s.onPhysicsStep(*this, step); });
    }
    if (steps == kMaxPhysicsStepsPerFrame) {
        // Drop the backlog but keep the part of a step: a full step left over would
        // step the next frame twice, or once at time scale 0.
        physicsAccumulator_ = std::fmod(physicsAccumulator_, step);
    }
}

void World::compactHookLists() {
    for (HookList<Component>& list : componentHooks_) {
        list.compact();
    }
    for (HookList<System>& list : systemHooks_) {
        list.compact();
    }
}

void World::enrollSystem(std::unique_ptr<System> system, SystemTraits traits) {
    System& s = *system;
    if (traits.typeId >= systemSlots_.size()) {
        systemSlots_.resize(traits.typeId + 1, nullptr);
    }
    if (systemSlots_[traits.typeId] == nullptr) {
        systemSlots_[traits.typeId] = &s;
    }
    // Rank first, then the order added.
    uint64_t key = systemKey(traits.rank, systems_.size());
    systems_.push_back(std::move(system));
    systemTraits_.push_back(traits);
    for (std::size_t hook = 0; hook < kSystemHookCount; ++hook) {
        if ((traits.hooks & (1u << hook)) != 0) {
            systemHooks_[hook].add(s, key);
        }
    }
}

uint64_t World::systemKey(int rank, std::size_t added) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(rank)) << 32) | added;
}

void World::tellComponentStops(Handle component) {
    systemHooks_[kComponentStopsHook].forEach(
        [&](System& s) { s.onComponentStops(*this, component); });
}

template <class F>
void World::forEachSystem(SystemHook hook, const char* name, F&& step) {
    // A hook may add a system (the first animator adds its own): one of a later
    // rank runs in this same phase.
    systemHooks_[hook].forEach([&](System& s) {
        try {
            step(s);
        } catch (const std::exception& e) {
            log_.error(std::string("System.") + name + " threw: " + e.what());
        } catch (...) {
            log_.error(std::string("System.") + name + " threw a non-standard exception");
        }
    });
}

void World::runFrame() {
    Running running(*this);
    time_.beginFrame(clock_->nextFrame());
    forEachSystem(kInputHook, "onInput", [&](System& s) { s.onInput(*this); });
    runFirstFrameSteps();
    runPhysicsSteps();
    runComponentHook(kFrameList, "onFrame", [](Component& c) { c.onFrame(); });
    // Animators, then the routines, then the tweens (by rank).
    forEachSystem(kAfterUpdateHook, "onAfterUpdate", [&](System& s) { s.onAfterUpdate(*this); });
    runComponentHook(kAfterFrameList, "onAfterFrame", [](Component& c) { c.onAfterFrame(); });
    processDestroyQueue();
    switchScene();
    compactHookLists();
    forEachSystem(kEndFrameHook, "onEndFrame", [&](System& s) { s.onEndFrame(*this); });
}

void World::setApplicationPaused(bool paused) {
    Running running(*this);
    uint64_t firstNew = nextComponentOrder_;  // components made by these steps are not told
    componentHooks_[kApplicationPauseList].forEach([&](Component& c) {
        if (c.order_ < firstNew && c.enableCalled_ && !c.destroyPending_) {
            guarded(c, "onApplicationPause", [&] { c.onApplicationPause(paused); });
        }
    });
}

// ==== Scenes =================================================================

void World::switchScene() {
    if (!scenes_.pending_) {
        return;
    }
    std::string name = *scenes_.pending_;
    scenes_.pending_.reset();
    loadSceneNow(name);
    processDestroyQueue();
}

bool World::loadSceneNow(const std::string& name) {
    Running running(*this);
    if (scenes_.source_ == nullptr) {
        log_.error("Scene '" + name + "' cannot load: no scene source is set");
        return false;
    }
    std::optional<std::vector<SceneObject*>> prepared = scenes_.source_->prepare(*this, name);
    if (!prepared) {
        log_.error("Scene '" + name + "' was not loaded; the open scene keeps running");
        return false;
    }
    std::vector<Transform*> old = roots_;
    for (Transform* t : old) {
        if (!t->object().survivesSceneLoad_) {
            destroyObjectNow(t->object());
        }
    }
    scenes_.active_ = name;
    std::vector<Handle> roots;
    for (SceneObject* o : *prepared) {
        roots.push_back(o->handle());
    }
    // Every component of the new scene is created and enabled before any first-frame step.
    for (Handle h : roots) {
        if (auto* o = static_cast<SceneObject*>(lookup(h))) {
            adopt(*o);
        }
    }
    return true;
}

}  // namespace engine
