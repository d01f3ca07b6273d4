// System: an engine facility that the frame loop drives (physics, animation,
// input, audio, rendering). Systems run in the order they were added.
#pragma once

namespace engine {

class World;

class System {
  public:
    virtual ~System() = default;
    // Start of the frame, before any component runs (input).
    virtual void onInput(World& world) { (void)world; }
    // One fixed physics step of `dt` game seconds, after the components' physics steps.
    virtual void onPhysicsStep(World& world, float dt) {
        (void)world;
        (void)dt;
    }
    // After the components' per-frame steps, before routines and tweens (animation).
    virtual void onAfterUpdate(World& world) { (void)world; }
    // After destruction and the scene switch: the frame's final state (rendering, audio).
    virtual void onEndFrame(World& world) { (void)world; }
};

}  // namespace engine
