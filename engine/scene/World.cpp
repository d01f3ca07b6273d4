#include "engine/scene/World.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <functional>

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

World* worldAt(uint16_t index, uint16_t generation) {
    if (index >= World::kMaxWorlds) {
        return nullptr;
    }
    const WorldEntry& e = g_worlds[index];
    return e.generation == generation ? e.world : nullptr;
}

template <class T>
std::vector<Handle> handlesOf(const std::vector<std::unique_ptr<T>>& items) {
    std::vector<Handle> out;
    out.reserve(items.size());
    for (const auto& item : items) {
        out.push_back(item->handle());
    }
    return out;
}

std::vector<Handle> childHandles(const Transform& t) {
    std::vector<Handle> out;
    out.reserve(t.childCount());
    for (const Transform* c : t.children()) {
        out.push_back(c->object().handle());
    }
    return out;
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

// ==== Slots ==================================================================

void World::eraseFromList(std::vector<Transform*>& list, Transform* t) {
    // From the back: teardown and mass destruction remove the newest entries first.
    auto it = std::find(list.rbegin(), list.rend(), t);
    if (it != list.rend()) {
        list.erase(std::next(it).base());
    }
}

void World::registerObject(EngineObject& object) {
    uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.push_back({});
    }
    slots_[index].object = &object;
    object.world_ = this;
    object.handle_ = {index + 1, slots_[index].generation, index_, generation_};
}

void World::unregisterObject(EngineObject& object) {
    uint32_t index = object.handle_.index1 - 1;
    Slot& s = slots_[index];
    s.object = nullptr;
    ++s.generation;
    freeSlots_.push_back(index);
}

// ==== Creation ===============================================================

SceneObject& World::newObject(std::string name, Transform* parent, bool isTemplate) {
    auto* object = new SceneObject(std::move(name), isTemplate);
    registerObject(*object);
    ++objectCount_;
    if (parent != nullptr) {
        object->template_ = parent->object().template_;
        object->transform_.parent_ = parent;
        parent->children_.push_back(&object->transform_);
        object->transform_.markDirty();
    } else {
        (isTemplate ? templateRoots_ : roots_).push_back(&object->transform_);
    }
    object->activeInHierarchy_ =
        !object->template_ && (parent == nullptr || parent->object().activeInHierarchy_);
    return *object;
}

SceneObject& World::createObject(std::string name, Transform* parent) {
    return newObject(std::move(name), parent, false);
}

SceneObject& World::createTemplate(std::string name, Transform* parent) {
    return newObject(std::move(name), parent, true);
}

void World::attachComponent(SceneObject& object, std::unique_ptr<Component> component) {
    Component& c = *component;
    c.object_ = &object;
    registerObject(c);
    object.components_.push_back(std::move(component));
    if (object.activeInHierarchy_) {
        createAndEnable(c);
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

void World::refreshActive(SceneObject& object) {
    const Transform* parent = object.transform_.parent_;
    applyActive(object, parent == nullptr || parent->object().activeInHierarchy_);
}

void World::applyActive(SceneObject& object, bool parentActive) {
    bool now = parentActive && object.activeSelf_ && !object.template_;
    if (now == object.activeInHierarchy_) {
        return;
    }
    object.activeInHierarchy_ = now;
    Handle self = object.handle();
    for (Handle h : handlesOf(object.components_)) {
        auto* c = static_cast<Component*>(lookup(h));
        if (c == nullptr) {
            continue;
        }
        if (now) {
            createAndEnable(*c);
        } else {
            tellComponentStops(h);
            disableComponent(*c);
        }
        if (lookup(self) == nullptr || object.activeInHierarchy_ != now) {
            return;  // a step destroyed or re-toggled the object; that call finished the job
        }
    }
    for (Handle h : childHandles(object.transform_)) {
        auto* child = static_cast<SceneObject*>(lookup(h));
        if (child != nullptr && child->transform_.parent_ == &object.transform_) {
            applyActive(*child, object.activeInHierarchy_);
        }
    }
}

void World::reparent(SceneObject& object, Transform* parent) {
    Transform& t = object.transform_;
    if (parent != nullptr && parent->object().template_ != object.template_) {
        log_.error("setParent refused: live objects and templates cannot be mixed", object.name());
        return;
    }
    std::vector<Transform*>& from =
        t.parent_ ? t.parent_->children_ : (object.template_ ? templateRoots_ : roots_);
    eraseFromList(from, &t);
    t.parent_ = parent;
    (parent ? parent->children_ : (object.template_ ? templateRoots_ : roots_)).push_back(&t);
    refreshActive(object);
}

// ==== Templates ==============================================================

SceneObject& World::cloneTree(const SceneObject& original, Transform* parent,
                              std::vector<std::pair<Handle, Handle>>& remap) {
    SceneObject& copy = newObject(original.name_, parent, false);
    // The copy is filled while inactive; the caller activates the whole tree at once.
    copy.activeInHierarchy_ = false;
    copy.template_ = false;
    copy.tag_ = original.tag_;
    copy.layer_ = original.layer_;
    copy.activeSelf_ = original.activeSelf_;
    Transform& t = copy.transform_;
    t.localPosition_ = original.transform_.localPosition_;
    t.localRotation_ = original.transform_.localRotation_;
    t.localScale_ = original.transform_.localScale_;
    t.markDirty();  // a root copy starts clean; its cached world pose must follow the new locals
    remap.emplace_back(original.handle(), copy.handle());
    for (const auto& c : original.components_) {
        if (c->destroyPending_) {
            continue;
        }
        std::unique_ptr<Component> clone = c->clone();
        clone->object_ = &copy;
        registerObject(*clone);
        remap.emplace_back(c->handle(), clone->handle());
        copy.components_.push_back(std::move(clone));
    }
    for (const Transform* child : original.transform_.children_) {
        cloneTree(child->object(), &t, remap);
    }
    return copy;
}

void World::remapReferences(SceneObject& copy,
                            const std::vector<std::pair<Handle, Handle>>& remap) {
    if (registry_ == nullptr || remapReferences_ == nullptr) {
        return;
    }
    for (const auto& c : copy.components_) {
        remapReferences_(*registry_, *c, remap);
    }
    for (Transform* child : copy.transform_.children_) {
        remapReferences(child->object(), remap);
    }
}

SceneObject& World::instantiate(const SceneObject& original, Transform* parent,
                                bool keepWorldPose) {
    std::vector<std::pair<Handle, Handle>> remap;
    Vec3 pos = original.transform_.position();
    Quat rot = original.transform_.rotation();
    SceneObject& copy = cloneTree(original, parent, remap);
    if (keepWorldPose) {
        copy.transform_.setPosition(pos);
        copy.transform_.setRotation(rot);
    }
    remapReferences(copy, remap);
    refreshActive(copy);
    return copy;
}

SceneObject& World::instantiate(const SceneObject& original, Vec3 position, Quat rotation,
                                Transform* parent) {
    std::vector<std::pair<Handle, Handle>> remap;
    SceneObject& copy = cloneTree(original, parent, remap);
    copy.transform_.setPosition(position);
    copy.transform_.setRotation(rotation);
    remapReferences(copy, remap);
    refreshActive(copy);
    return copy;
}

void World::adopt(SceneObject& root) {
    if (!root.template_ || root.transform_.parent_ != nullptr) {
        log_.error("adopt needs a template root object", root.name());
        return;
    }
    templateRoots_.erase(
        std::remove(templateRoots_.begin(), templateRoots_.end(), &root.transform_),
        templateRoots_.end());
    roots_.push_back(&root.transform_);
    std::vector<SceneObject*> stack{&root};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        o->template_ = false;
        for (Transform* c : o->transform_.children_) {
            stack.push_back(&c->object());
        }
    }
    refreshActive(root);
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

void World::forEachInTree(SceneObject& root, const std::function<void(SceneObject&)>& visit) {
    // Handles, not pointers: a step may destroy or re-parent parts of the tree.
    std::vector<Handle> stack{root.handle()};
    while (!stack.empty()) {
        auto* o = static_cast<SceneObject*>(lookup(stack.back()));
        stack.pop_back();
        if (o == nullptr) {
            continue;
        }
        visit(*o);
        std::vector<Handle> children = childHandles(o->transform_);
        stack.insert(stack.end(), children.rbegin(), children.rend());
    }
}

void World::callDestroySteps(SceneObject& root) {
    forEachInTree(root, [&](SceneObject& o) {
        for (Handle h : handlesOf(o.components_)) {
            if (auto* c = static_cast<Component*>(lookup(h))) {
                disableComponent(*c);
            }
        }
    });
    forEachInTree(root, [&](SceneObject& o) {
        for (Handle h : handlesOf(o.components_)) {
            auto* c = static_cast<Component*>(lookup(h));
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
    list.erase(it);
}

void World::processDestroyQueue() {
    // Destruction steps may ask for more destruction; keep going until none is left.
    while (!destroyQueue_.empty()) {
        std::vector<Handle> batch;
        batch.swap(destroyQueue_);
        for (Handle h : batch) {
            EngineObject* target = lookup(h);
            if (auto* o = dynamic_cast<SceneObject*>(target)) {
                destroyObjectNow(*o);
            } else if (auto* c = dynamic_cast<Component*>(target)) {
                destroyComponentNow(*c);
            }
        }
    }
}

// ==== Queries ================================================================

template <class Visit>
void World::walkActive(Visit&& visit) const {
    // Depth first in sibling order; `visit` returns true to stop the walk.
    std::vector<Transform*> stack(roots_.rbegin(), roots_.rend());
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        if (!t->object().activeInHierarchy_) {
            continue;
        }
        if (visit(t->object())) {
            return;
        }
        stack.insert(stack.end(), t->children_.rbegin(), t->children_.rend());
    }
}

SceneObject* World::find(std::string_view name) const {
    SceneObject* found = nullptr;
    walkActive([&](SceneObject& o) {
        found = o.name_ == name ? &o : nullptr;
        return found != nullptr;
    });
    return found;
}

std::vector<SceneObject*> World::findWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    walkActive([&](SceneObject& o) {
        if (o.tag_ == tag) {
            out.push_back(&o);
        }
        return false;
    });
    return out;
}

// ==== Frame loop =============================================================

void World::runFirstFrameSteps() {
    std::size_t count = pendingFirstFrame_.size();
    stillWaiting_.clear();
    for (std::size_t i = 0; i < count; ++i) {
        auto* c = static_cast<Component*>(lookup(pendingFirstFrame_[i]));
        if (c == nullptr || c->started_) {
            continue;
        }
        if (!c->enableCalled_ || c->destroyPending_) {
            stillWaiting_.push_back(pendingFirstFrame_[i]);
            continue;
        }
        c->started_ = true;
        relist(*c);
        if ((c->hooks_ & kFirstFrameHook) != 0) {
            guarded(*c, "onFirstFrame", [&] { c->onFirstFrame(); });
        }
    }
    // Components created during these steps wait for the next frame.
    stillWaiting_.insert(stillWaiting_.end(),
                         pendingFirstFrame_.begin() + static_cast<std::ptrdiff_t>(count),
                         pendingFirstFrame_.end());
    pendingFirstFrame_.swap(stillWaiting_);
}

void World::relist(Component& c) {
    // A list holds the components whose hook would run now: enabled on an active
    // object and, but for the pause, started. Destruction asked for is checked
    // where the hook runs; the lists let go only when the component is freed.
    static constexpr std::array<uint8_t, kComponentHookListCount> kHookOf = {
        kFrameHook, kAfterFrameHook, kPhysicsStepHook, kApplicationPauseHook};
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
