// System: an engine facility that the frame loop drives (physics, animation,
// input, audio, rendering).
//
// Design note. The order of systems inside a phase is declared, not the order
// in which a world first used them: each system type has a rank (kRank, from
// SystemRank below; the table of the engine's systems is in
// docs/ARCHITECTURE.md, "Systems"), lower ranks run first, and systems of one
// rank run in the order added. A world finds a system through a slot fixed for
// its type (systemTypeId), and lists a system for a hook only when its type
// overrides the hook.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "engine/scene/Handle.h"

namespace engine {

class World;

// The ranks systems declare as kRank: lower runs first in every phase.
namespace SystemRank {
inline constexpr int kDevices = 100;       // input devices: their state is applied first
inline constexpr int kServices = 500;      // everything else, by default
inline constexpr int kRoutines = 800;      // the timed routines, after the animators
inline constexpr int kTweens = 850;        // the tweens, after the routines
inline constexpr int kPresentation = 900;  // drawing: the frame's final state
}  // namespace SystemRank

// The hooks of System, as list indices.
enum SystemHook : uint8_t {
    kInputHook,
    kSystemPhysicsHook,
    kAfterUpdateHook,
    kEndFrameHook,
    kComponentStopsHook,
    kSystemHookCount,
};

class System {
  public:
    // Where the type runs among the systems of a phase (see SystemRank).
    static constexpr int kRank = SystemRank::kServices;
    // True for the world services whose routines and callbacks may hold anything
    // (routines, tweens): a world drops them right after its scene, before the
    // other systems, latest rank first.
    static constexpr bool kDroppedFirst = false;

    virtual ~System() = default;
    // Start of the frame, before any component runs (input).
    virtual void onInput(World& world) { (void)world; }
    // One fixed physics step of `dt` game seconds, after the components' physics steps.
    virtual void onPhysicsStep(World& world, float dt) {
        (void)world;
        (void)dt;
    }
    // After the components' per-frame steps (animation, then routines, then tweens).
    virtual void onAfterUpdate(World& world) { (void)world; }
    // After destruction and the scene switch: the frame's final state (rendering, audio).
    virtual void onEndFrame(World& world) { (void)world; }
    // The component `component` stops: its destruction was asked for, or its object
    // left the live hierarchy. What it hosts ends now (its routines).
    virtual void onComponentStops(World& world, Handle component) {
        (void)world;
        (void)component;
    }
};

// A new slot number for a system type (systemTypeId).
std::size_t nextSystemTypeId();

// The slot a world keeps for systems of type T: the same in every world.
template <class T>
std::size_t systemTypeId() {
    static const std::size_t id = nextSystemTypeId();
    return id;
}

// The bit (1 << SystemHook) of each hook T overrides: an inherited hook is
// still a member of System.
template <class T>
constexpr uint8_t systemHooksOf() {
    static_assert(std::is_base_of_v<System, T>, "a system derives from engine::System");
    using Plain = void (System::*)(World&);
    constexpr bool input = !std::is_same_v<decltype(&T::onInput), Plain>;
    constexpr bool physics =
        !std::is_same_v<decltype(&T::onPhysicsStep), void (System::*)(World&, float)>;
    constexpr bool afterUpdate = !std::is_same_v<decltype(&T::onAfterUpdate), Plain>;
    constexpr bool endFrame = !std::is_same_v<decltype(&T::onEndFrame), Plain>;
    constexpr bool stops =
        !std::is_same_v<decltype(&T::onComponentStops), void (System::*)(World&, Handle)>;
    return static_cast<uint8_t>(
        (input ? 1 << kInputHook : 0) | (physics ? 1 << kSystemPhysicsHook : 0) |
        (afterUpdate ? 1 << kAfterUpdateHook : 0) | (endFrame ? 1 << kEndFrameHook : 0) |
        (stops ? 1 << kComponentStopsHook : 0));
}

}  // namespace engine
