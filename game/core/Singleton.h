// Singleton<T>: the base of components a scene holds only one of (the game
// controller, the audio controller, the panel manager...). The first one created
// becomes `instance`; a later one removes itself (the component, not its object).
//
// Design note. `instance` is a Ref, so once the registered component or its object
// is gone (a scene load destroyed it) it reads as empty and the first component of
// the next scene takes over; nothing else ever clears it. One that was asked to be
// destroyed this frame already counts as gone. A derived class calls
// Singleton<T>::onCreate() first in its own onCreate; a duplicate finishes its
// creation step there (isDestroyPending() then tells it apart) and is removed at
// the end of the frame.
//
// `instance` is kept per world (engine::WorldStatic): each world has its own
// registered component, read through the world running the call (World::current),
// so two worlds side by side never see each other's, and a new world starts with
// none. A class derived from T registers as the T; instance.as<Derived>() finds
// it as itself.
//
// `Base` (a Component by default) lets two singletons share the behaviour of one
// component class, each with its own `instance`; a Base keeps no creation step of
// its own, since the registration below is the creation step.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/scene/WorldStatic.h"

namespace game {

template <class T, class Base = engine::Component>
class Singleton : public Base {
  public:
    // The registered component of the current world; empty at start and once it
    // has gone. instance.as<D>() gives it as a derived class D, or null.
    static inline engine::WorldStatic<engine::Ref<T>> instance;

    // True when `instance` names a component that is not on its way out.
    static bool HasInstance() {
        const T* current = instance.get();
        return current != nullptr && !current->isDestroyPending() &&
               !current->object().isDestroyPending();
    }

  protected:
    // Registers this component, or removes it when another one is registered.
    void onCreate() override {
        if (HasInstance()) {
            this->world().destroy(*this);
            return;
        }
        instance = static_cast<T*>(this);
    }
};

}  // namespace game
