// WorldStatic<T>: a static field of the game whose value belongs to a world. It
// reads and writes like the T it holds (assign, compare, call through a Ref), and
// every world has its own copy, made from the initial value when first used and
// dropped with the world, so a second world starts clean and two worlds side by
// side never see each other's values.
//
//     static inline engine::WorldStatic<float> value = 0.0f;
//     static inline engine::WorldStatic<engine::Ref<GameController>> instance;
//
// Design note. The value is the one of World::current(): the world whose frame,
// scene load or component step is under way, else the world that ran one last.
// Outside every world (none alive) the field keeps one value of its own. Code that
// must name a world (a test with two) reads `field.in(world)`. Only for static
// fields: the field's address is its key in every world.
#pragma once

#include <type_traits>

#include "engine/scene/World.h"

namespace engine {

template <class T>
class WorldStatic {
  public:
    WorldStatic() = default;
    // A field starting at `initial` in every world.
    WorldStatic(T initial) : initial_(initial), outside_(initial) {}
    WorldStatic(const WorldStatic&) = delete;
    WorldStatic& operator=(const WorldStatic&) = delete;
    ~WorldStatic() { World::forgetStatic(this); }

    // The current world's value.
    T& value() const {
        World* world = World::current();
        return world != nullptr ? in(*world) : outside_;
    }
    // `world`'s value.
    T& in(World& world) const { return world.statics().get<T>(this, initial_); }

    operator T&() const { return value(); }
    WorldStatic& operator=(const T& v) {
        value() = v;
        return *this;
    }
    // Calls through a held Ref or pointer-like value.
    T& operator->() const requires std::is_class_v<T> { return value(); }
    // The target of a held Ref or pointer-like value.
    decltype(auto) operator*() const requires requires(T& t) { *t; }
    { return *value(); }
    // The target of a held Ref.
    auto get() const requires requires(T& t) { t.get(); }
    { return value().get(); }
    // The target of a held Ref as a D (a derived class), or null.
    template <class D>
    D* as() const requires requires(T& t) {
        t.get();
    }
    { return dynamic_cast<D*>(value().get()); }
    explicit operator bool() const requires std::is_class_v<T> {
        return static_cast<bool>(value());
    }

  private:
    T initial_{};
    mutable T outside_{};
};

}  // namespace engine
