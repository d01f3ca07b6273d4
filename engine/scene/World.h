// World: one running game. Owns the scene objects and components, the frame loop,
// time, chance, the log, scenes, and the engine systems and world services (the
// routines, tweens and settings store among them, built by their own modules).
//
// Design note. Objects and components live in a generational slot table, so the
// handles given out (Ref<T>) resolve to null once their target is gone. Worlds
// themselves sit in a small fixed table (the one engine-wide table; handles name
// the world they belong to), which keeps handles held in static fields safe when
// a test tears its world down.
//
// Frame order (runFrame), written down in docs/ARCHITECTURE.md:
//   1. time advances; systems' input
//   2. first-frame steps of components not yet started
//   3. zero or more fixed physics steps (components, then systems)
//   4. per-frame steps; systems' after-update: animation, 5. routines, 6. tweens
//   7. after-frame steps
//   8. deferred destruction  9. scene switch  10. systems' end of frame
// Each component step walks a list of the components that override the hook, in
// creation order (HookList); systems run by their declared rank (System.h). An
// exception thrown by a component is logged with its type and object, and the
// frame goes on.
//
// The running world. A world marks itself as running around its entry points (a
// frame, a scene load, an application pause, its teardown) and around every
// component step, so code anywhere can ask which world it runs for
// (World::running()): the game's static events then reach only the handlers of
// that world, and its static fields (WorldStatic) read that world's values.
// Outside all of them (a test's own code, the app between frames)
// World::current() is the world that ran last, or was made last, while it lives.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Handle.h"
#include "engine/scene/HandleStack.h"
#include "engine/scene/HookList.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/System.h"
#include "engine/scene/WorldStatics.h"

namespace engine {

class Component;
class SceneObject;
class Transform;
class Routines;
class Tweens;
class SettingsStore;
class ComponentRegistry;

// The component hook lists the frame loop walks.
enum ComponentHookList : uint8_t {
    kFrameList,
    kAfterFrameList,
    kPhysicsStepList,
    kApplicationPauseList,
    kComponentHookListCount,
};

class World {
  public:
    // Most worlds alive at once in one process.
    static constexpr int kMaxWorlds = 64;
    // Most physics steps one frame runs; longer frames let game time fall behind.
    static constexpr int kMaxPhysicsStepsPerFrame = 8;

    // A world on a fixed-step clock with a fixed seed (tests, headless runs).
    World();
    // A world on the given clock and seed.
    World(std::unique_ptr<Clock> clock, uint64_t seed);
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    ~World();

    // ---- Services ----
    Log& log() { return log_; }                 // this run's log
    Time& time() { return time_; }              // frame time
    Random& random() { return random_; }        // the one random source
    SceneManager& scenes() { return scenes_; }  // build list and scene switching
    // The world services below are built by the modules above the scene layer,
    // on first use, and defined there (a bare world links none of them).
    Routines& routines();  // timed routines (engine/routine)
    Tweens& tweens();      // tweens and delayed calls (engine/tween)
    // The settings store, an in-memory one until setStore is called (engine/store).
    SettingsStore& store();
    // Replaces the settings store (the app opens the player's file).
    void setStore(std::unique_ptr<SettingsStore> store);
    // Component types known to scene files and clones (may be null in bare tests).
    const ComponentRegistry* registry() const { return registry_; }
    // Sets the component registry (engine/assets; it rewrites the Refs of clones).
    void setRegistry(const ComponentRegistry* registry);

    // A world service of type T given with setService, or null.
    template <class T>
    T* service() const {
        std::size_t id = systemTypeId<T>();
        return id < services_.size() ? static_cast<T*>(services_[id].get()) : nullptr;
    }
    // Gives the world a service of type T, replacing one it had (null: none); it
    // goes after the systems when the world does.
    template <class T>
    void setService(std::unique_ptr<T> value) {
        std::size_t id = systemTypeId<T>();
        if (id >= services_.size()) {
            services_.resize(id + 1);
        }
        services_[id] = std::shared_ptr<void>(std::move(value));
    }
    // True in a level designer's tool: components may then run their edit-time
    // operations (generators that rebuild parts of a scene before it is saved).
    // Nothing else changes; a playing world is never in edit mode.
    bool editMode() const { return editMode_; }
    void setEditMode(bool on) { editMode_ = on; }

    // ---- Systems ----
    // Adds an engine system. In each phase systems run by their kRank (lower
    // first), systems of one rank in the order added.
    template <class T, class... Args>
    T& addSystem(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        enrollSystem(std::move(owned),
                     {systemTypeId<T>(), T::kRank, systemHooksOf<T>(), T::kDroppedFirst});
        return ref;
    }
    // The first system of type T added, or null: one indexed load, no search.
    template <class T>
    T* system() const {
        std::size_t id = systemTypeId<T>();
        return id < systemSlots_.size() ? static_cast<T*>(systemSlots_[id]) : nullptr;
    }

    // ---- Objects ----
    // A new live, active object at the root or under `parent`.
    SceneObject& createObject(std::string name, Transform* parent = nullptr);
    // A new template object (a blueprint that never runs), at the template root or under `parent`.
    SceneObject& createTemplate(std::string name, Transform* parent = nullptr);
    // A live copy of `original` and its subtree, under `parent` (null: the root). With
    // `keepWorldPose` the copy keeps the original's world pose, else its local one.
    SceneObject& instantiate(const SceneObject& original, Transform* parent = nullptr,
                             bool keepWorldPose = false);
    // A live copy placed at a world pose, optionally under `parent`.
    SceneObject& instantiate(const SceneObject& original, Vec3 position, Quat rotation,
                             Transform* parent = nullptr);
    // Turns a template root (and its subtree) into live objects at the scene root.
    void adopt(SceneObject& templateRoot);
    // Destroys an object and its subtree at the end of the frame.
    void destroy(SceneObject& object);
    // Destroys a component at the end of the frame.
    void destroy(Component& component);
    // Destroys now. Avoid inside loops over the object's own family.
    void destroyImmediate(SceneObject& object);
    void destroyImmediate(Component& component);

    // Live root objects, in order.
    std::vector<Transform*>& rootTransforms() { return roots_; }
    // First live object named `name` (active ones only), or null.
    SceneObject* find(std::string_view name) const;
    // Every active live object with `tag`.
    std::vector<SceneObject*> findWithTag(std::string_view tag) const;
    // Number of scene objects alive (live and templates).
    std::size_t objectCount() const { return objectCount_; }

    // ---- The running world ----
    // The world whose frame, scene load, teardown or component step is under way,
    // or null outside all of them.
    static World* running();
    // running(), else the world that ran (or was made) last while it lives; null
    // when none does.
    static World* current();
    // The values of the game's static fields for this world (WorldStatic).
    WorldStatics& statics() { return statics_; }
    // Drops the values every live world holds for the static field at `key`.
    static void forgetStatic(const void* key);

    // ---- Frame loop ----
    // Runs one frame in the order written above.
    void runFrame();
    // Tells every enabled component that the application paused or resumed.
    void setApplicationPaused(bool paused);
    // Loads a scene at once, outside a frame (start-up); false when it failed.
    bool loadSceneNow(const std::string& name);

    // Resolves a handle of this world (see Handle); null when dead. Inline: tweens and
    // events resolve a handle per target per frame.
    EngineObject* lookup(Handle handle) const {
        uint32_t index = handle.index1 - 1;
        if (index >= slots_.size()) {
            return nullptr;
        }
        const Slot& s = slots_[index];
        return s.generation == handle.generation ? s.object : nullptr;
    }
    // The world a handle names, or null when it is gone.
    static World* fromHandle(Handle handle);

  private:
    friend class SceneObject;
    friend class Component;
    friend class Transform;

    struct Slot {
        EngineObject* object = nullptr;
        uint32_t generation = 1;
    };
    class Running;

    // Room the world's kept lists have from the start, so that the first frames
    // to walk, queue or wait for more than ever before do not grow them.
    static constexpr std::size_t kWalkHandlesReserved = 1024;
    static constexpr std::size_t kListsReserved = 256;
    static constexpr std::size_t kSystemsReserved = 32;
    static constexpr std::size_t kSystemTypesReserved = 64;
    // Room a copy's component list has for components added to it later.
    static constexpr std::size_t kComponentsAddedToCopies = 2;

    static void eraseFromList(std::vector<Transform*>& list, Transform* t);
    static void pushComponentHandles(const SceneObject& object, HandleStack::Segment& out);
    static void pushChildHandles(const Transform& t, HandleStack::Segment& out);
    void reserveLists();
    template <class Visit>
    void walkActive(Visit&& visit) const;
    SceneObject& newObject(std::string name, Transform* parent, bool isTemplate);
    void registerObject(EngineObject& object);
    void unregisterObject(EngineObject& object);
    void attachComponent(SceneObject& object, std::unique_ptr<Component> component);
    void reparent(SceneObject& object, Transform* parent);
    void refreshActive(SceneObject& object);
    void applyActive(SceneObject& object, bool parentActive);
    bool applyActiveToComponents(SceneObject& object, bool now);
    void refreshEnabled(Component& component);
    // Every component made gets room in the lists its creation and enabling add it
    // to (the first-frame queue, the hook lists of its hooks), so a copy kept idle
    // from load and shown in play grows none of them; freeing it gives that back.
    void makeRoomFor(const Component& component);
    void dropRoomOf(const Component& component);
    void createAndEnable(Component& component);
    void disableComponent(Component& component);
    SceneObject& cloneTree(const SceneObject& original, Transform* parent,
                           std::vector<std::pair<Handle, Handle>>& remap);
    void remapReferences(SceneObject& copy, const std::vector<std::pair<Handle, Handle>>& remap);
    void destroyObjectNow(SceneObject& object);
    void destroyComponentNow(Component& component);
    template <class Visit>
    void forEachInTree(SceneObject& root, Visit&& visit);
    void callDestroySteps(SceneObject& root);
    void freeTree(SceneObject& object);
    void processDestroyQueue();
    void switchScene();
    void runFirstFrameSteps();
    void runPhysicsSteps();
    template <class F>
    void runComponentHook(ComponentHookList list, const char* hook, F&& step);
    void relist(Component& component);
    void unlist(Component& component);
    void compactHookLists();
    template <class F>
    void guarded(Component& component, const char* hook, F&& step);
    void logThrow(Handle component, const char* hook, const char* what);
    struct SystemTraits {
        std::size_t typeId = 0;
        int rank = 0;
        uint8_t hooks = 0;
        bool droppedFirst = false;
    };
    void enrollSystem(std::unique_ptr<System> system, SystemTraits traits);
    static uint64_t systemKey(int rank, std::size_t added);
    void tellComponentStops(Handle component);
    void dropServiceSystems();
    // Rewrites the Refs of a clone's components (set with the registry).
    using RemapReferences = void (*)(const ComponentRegistry& registry, Component& component,
                                     const std::vector<std::pair<Handle, Handle>>& remap);
    template <class F>
    void forEachSystem(SystemHook hook, const char* name, F&& step);

    WorldStatics statics_;  // first: its values outlive the teardown of everything else
    uint16_t index_ = 0;
    uint16_t generation_ = 0;
    Log log_;
    Time time_;
    std::unique_ptr<Clock> clock_;
    Random random_;
    SceneManager scenes_;
    std::vector<std::shared_ptr<void>> services_;  // by systemTypeId; after the systems go
    const ComponentRegistry* registry_ = nullptr;
    RemapReferences remapReferences_ = nullptr;
    bool editMode_ = false;
    std::vector<std::unique_ptr<System>> systems_;  // in the order added
    std::vector<SystemTraits> systemTraits_;        // beside systems_
    std::vector<System*> systemSlots_;              // by systemTypeId
    std::array<HookList<System>, kSystemHookCount> systemHooks_;

    std::vector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
    std::vector<Transform*> roots_;
    std::vector<Transform*> templateRoots_;
    std::size_t objectCount_ = 0;
    std::array<HookList<Component>, kComponentHookListCount> componentHooks_;
    std::array<std::size_t, kComponentHookListCount> hookedComponents_{};  // alive, per list
    std::size_t madeComponents_ = 0;                                       // alive
    uint64_t nextComponentOrder_ = 1;
    std::vector<Handle> pendingFirstFrame_;
    std::vector<Handle> destroyQueue_;
    HandleStack walkHandles_{kWalkHandlesReserved};  // every walk's handles, kept between frames
    float physicsAccumulator_ = 0.0f;
};

}  // namespace engine
