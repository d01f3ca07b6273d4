// FreshOnCopy<T>: a component member that a copy starts anew instead of copying.
//
// Click and change handlers are wired in code by the component that owns them; a
// copy made by instantiate must not call the original's handlers, and the copy's
// own components wire themselves again when they are created. Lists that point
// at the original's other components (a rect's widgets) start empty the same way.
#pragma once

namespace engine {

template <class T>
class FreshOnCopy {
  public:
    FreshOnCopy() = default;
    FreshOnCopy(const FreshOnCopy&) {}
    FreshOnCopy& operator=(const FreshOnCopy&) { return *this; }

    T& operator*() { return value_; }                // the held value
    const T& operator*() const { return value_; }    // the held value
    T* operator->() { return &value_; }              // member access
    const T* operator->() const { return &value_; }  // member access

  private:
    T value_;
};

}  // namespace engine
