// ComponentRegistry: the component types scene and template files may name.
//
//     registry.add<Runner>();   // once at start-up, for every type files use
//     world.setRegistry(&registry);
//
// Each type puts ENGINE_COMPONENT(T) in its body and may declare its fields with a
// static describe(FieldTable<T>&) (see FieldTable.h). The world also asks the
// registry to remap the references of every copy instantiate makes; a component
// type with Ref fields must be registered for its copies to point into the copy.
//
// A type that lists clip events (static describeEvents, see AnimationEvents.h)
// has them added to the registry's event table as it is registered, so every
// world using this registry lets its animation clips call them.
#pragma once

#include <type_traits>
#include <utility>
#include <vector>

#include "engine/animation/AnimationEvents.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneObject.h"

namespace engine {

// Adds a new component of the registered type to a (template) object.
using ComponentFactory = Component& (*)(SceneObject& object);

class ComponentRegistry : public TypeRegistry<Component, ComponentFactory> {
  public:
    // Registers the component type T under its ENGINE_COMPONENT name.
    template <class T>
    void add() {
        static_assert(std::is_same_v<decltype(&T::typeName), const char* (T::*)() const>,
                      "put ENGINE_COMPONENT(T) in the body of every registered component");
        addType<T>([](SceneObject& object) -> Component& { return object.addComponent<T>(); });
        if constexpr (requires(EventTable<T>& table) { T::describeEvents(table); }) {
            animationEvents_.addType<T>();
        }
    }

    // The operations animation clips may call, from the registered types.
    const AnimationEvents& animationEvents() const { return animationEvents_; }

    // Points every reference field of `component` (a fresh copy) whose target was
    // copied too at that target's copy; `remap` pairs originals with their copies.
    void remapReferences(Component& component,
                         const std::vector<std::pair<Handle, Handle>>& remap) const;

  private:
    AnimationEvents animationEvents_;
};

}  // namespace engine
