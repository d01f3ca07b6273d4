// Ref<T>: a weak, typed reference to a scene object or component.
//
// Keep a Ref wherever a raw pointer would outlive the frame: in component fields,
// in static singletons, in tween and routine targets. It tests as false once its
// target is destroyed, never dangles, and costs a table lookup per access.
#pragma once

#include <cstddef>
#include <type_traits>

#include "engine/scene/EngineObject.h"

namespace engine {

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    // Refers to `target` (null gives an empty reference).
    Ref(const T* target) : handle_(target ? target->handle() : Handle{}) {}
    Ref(const T& target) : handle_(target.handle()) {}
    // A reference to a derived type converts to one of its base.
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
    Ref(const Ref<U>& other) : handle_(other.handle()) {}

    // Wraps a handle already known to name a T (used by the scene loader and clones).
    static Ref fromHandle(Handle handle) {
        Ref r;
        r.handle_ = handle;
        return r;
    }

    // The target, or null when it is gone.
    T* get() const { return static_cast<T*>(const_cast<EngineObject*>(resolveHandle(handle_))); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    // True while the target lives.
    explicit operator bool() const { return get() != nullptr; }
    // The handle this reference holds.
    Handle handle() const { return handle_; }
    bool operator==(const Ref& other) const { return handle_ == other.handle_; }

  private:
    Handle handle_;
};

}  // namespace engine
