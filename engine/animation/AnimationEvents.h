// AnimationEvents: the table of operations clip events may call, by name.
//
// Design note. A clip event names an operation ("ThrowShootEvent"); the animator
// calls it on every enabled component of its object whose type offers it. Each
// component class lists its operations once, next to the class:
//
//   static void describeEvents(engine::EventTable<Hand>& e) {
//       e.add("ThrowShootEvent", &Hand::ThrowShootEvent);
//   }
//
// and the game adds the class to its table at start-up (events.addType<Hand>()).
// The table is built once per run and shared by every world's AnimationSystem;
// it is never a hidden global. Lookup goes through dynamic_cast, so an operation
// declared on a base class is found on every class derived from it.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {

template <class T>
class EventTable;

class AnimationEvents {
  public:
    // Calls the operation on `component`; false when the component's type lacks it.
    using Invoke = std::function<bool(Component& component)>;

    // Makes `method` of T callable as `name`.
    template <class T>
    void add(std::string name, void (T::*method)()) {
        operations_[std::move(name)].push_back([method](Component& c) {
            auto* target = dynamic_cast<T*>(&c);
            if (target == nullptr) {
                return false;
            }
            (target->*method)();
            return true;
        });
    }
    // Adds every operation T lists in its static describeEvents(EventTable<T>&).
    template <class T>
    void addType();

    // The ways to call `name`, one per class that offers it; null when no class does.
    const std::vector<Invoke>* find(std::string_view name) const {
        auto it = operations_.find(name);
        return it == operations_.end() ? nullptr : &it->second;
    }

  private:
    std::map<std::string, std::vector<Invoke>, std::less<>> operations_;
};

// The view of the table one class fills in its describeEvents.
template <class T>
class EventTable {
  public:
    explicit EventTable(AnimationEvents& events) : events_(events) {}
    // Makes `method` callable from clips as `name`.
    void add(std::string name, void (T::*method)()) { events_.add<T>(std::move(name), method); }

  private:
    AnimationEvents& events_;
};

template <class T>
void AnimationEvents::addType() {
    EventTable<T> table(*this);
    T::describeEvents(table);
}

}  // namespace engine
