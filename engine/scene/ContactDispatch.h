// ContactDispatch: the one way into a component's contact hooks from outside the
// scene layer.
//
// The hooks are protected so that game code cannot call them out of turn; whoever
// detects contacts (the physics module) tells components through these three calls
// and needs no other access to the scene's internals.
#pragma once

#include "engine/scene/Component.h"

namespace engine {

class Collider;

class ContactDispatch {
  public:
    // A contact of `component`'s object with `other` begins.
    static void enter(Component& component, Collider& other) { component.onContactEnter(other); }
    // The contact lasts another step.
    static void stay(Component& component, Collider& other) { component.onContactStay(other); }
    // The contact ends.
    static void exit(Component& component, Collider& other) { component.onContactExit(other); }
};

}  // namespace engine
