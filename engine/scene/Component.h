// Component: behaviour attached to one scene object.
//
// The world calls the hooks below in a fixed order (docs/ARCHITECTURE.md,
// "Lifecycle"). Every concrete component puts ENGINE_COMPONENT(ClassName) in its
// body: it names the type and lets templates copy it. Components must be copyable
// (plain fields, Refs instead of pointers); a copy starts with no lifecycle state.
#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>

#include "engine/routine/Routine.h"
#include "engine/scene/EngineObject.h"

namespace engine {

class SceneObject;
class Transform;
class Collider;

// The hooks the frame loop calls on many components, as flags: it lists a
// component for a hook only when its type overrides it.
enum ComponentHook : uint8_t {
    kFirstFrameHook = 1,
    kFrameHook = 2,
    kAfterFrameHook = 4,
    kPhysicsStepHook = 8,
    kApplicationPauseHook = 16,
    kAllHooks = 31,
};

class Component : public EngineObject {
  public:
    Component() = default;
    Component(const Component& other);
    Component& operator=(const Component&) = delete;
    ~Component() override = default;

    // The scene object this component is on.
    SceneObject& object() const { return *object_; }
    // That object's transform.
    Transform& transform() const;
    // The component's own enabled flag.
    bool enabled() const { return enabled_; }
    // Enables or disables; the enable and disable steps run when that changes the state.
    void setEnabled(bool on);
    // True while enabled on an active, live object (its enable step has run).
    bool isActiveAndEnabled() const { return enableCalled_; }

    // Starts a timed routine hosted by this component (see Routines; these three
    // are defined by the routine module).
    RoutineHandle startRoutine(Routine routine);
    // Stops one routine of this component.
    void stopRoutine(RoutineHandle handle);
    // Stops every routine of this component.
    void stopAllRoutines();

    // Registered type name, as written in scene files.
    virtual const char* typeName() const = 0;
    // A copy of this component with the same field values (used by instantiate).
    virtual std::unique_ptr<Component> clone() const = 0;
    // The ComponentHook flags of the hooks this type overrides (ENGINE_COMPONENT).
    virtual uint8_t hooks() const { return kAllHooks; }

  protected:
    friend class World;
    friend class ContactDispatch;  // the contact hooks' way in
    // ---- Lifecycle hooks (empty by default) ----
    virtual void onCreate() {}       // on creation, once, when first live and active
    virtual void onEnable() {}       // when enabled (after onCreate, and on re-enable)
    virtual void onDisable() {}      // when disabled, deactivated or before destruction
    virtual void onFirstFrame() {}   // once, before the first onFrame
    virtual void onFrame() {}        // each frame
    virtual void onAfterFrame() {}   // after each frame's updates, routines and tweens
    virtual void onPhysicsStep() {}  // each fixed physics step
    virtual void onContactEnter(Collider& other) { (void)other; }  // a trigger contact begins
    virtual void onContactStay(Collider& other) { (void)other; }   // a contact lasts a step
    virtual void onContactExit(Collider& other) { (void)other; }   // a contact ends
    virtual void onDestroy() {}  // on destruction (only if onCreate ran)
    virtual void onApplicationPause(bool paused) { (void)paused; }  // the app pauses or resumes

  private:
    SceneObject* object_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool enableCalled_ = false;
    bool started_ = false;
    uint8_t hooks_ = 0;   // hooks() when created
    uint8_t listed_ = 0;  // the ComponentHook lists of the world it is in now
    uint64_t order_ = 0;  // creation order in its world: the frame order
};

// The ComponentHook flags of the hooks a type overrides, from the types of its
// member pointers: an inherited hook is still a member of Component.
template <class FirstFrame, class Frame, class AfterFrame, class PhysicsStep, class Pause>
constexpr uint8_t hooksFromMembers() {
    using Plain = void (Component::*)();
    return (std::is_same_v<FirstFrame, Plain> ? 0 : kFirstFrameHook) |
           (std::is_same_v<Frame, Plain> ? 0 : kFrameHook) |
           (std::is_same_v<AfterFrame, Plain> ? 0 : kAfterFrameHook) |
           (std::is_same_v<PhysicsStep, Plain> ? 0 : kPhysicsStepHook) |
           (std::is_same_v<Pause, void (Component::*)(bool)> ? 0 : kApplicationPauseHook);
}

}  // namespace engine

// Declares the type name and the copy hook of a concrete component.
#define ENGINE_COMPONENT(Type)                                                                     \
  public:                                                                                          \
    static constexpr const char* kTypeName = #Type;                                                \
    const char* typeName() const override {                                                        \
        return kTypeName;                                                                          \
    }                                                                                              \
    std::unique_ptr<::engine::Component> clone() const override {                                  \
        return std::make_unique<Type>(*this);                                                      \
    }                                                                                              \
    uint8_t hooks() const override {                                                               \
        return ::engine::hooksFromMembers<decltype(&Type::onFirstFrame), decltype(&Type::onFrame), \
                                          decltype(&Type::onAfterFrame),                           \
                                          decltype(&Type::onPhysicsStep),                          \
                                          decltype(&Type::onApplicationPause)>();                  \
    }                                                                                              \
                                                                                                   \
  private:
