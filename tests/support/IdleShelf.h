// IdleShelf: how the game keeps the objects it shows in play: copies made at load
// under an inactive holder, so their components are not created until the holder
// is first activated, mid-game. Tests count what those activations allocate with
// allocationsIn (operator new, counted by the benchmarks' counter, which the test
// executable links too).
#pragma once

#include <cstddef>

#include "bench/support/AllocationCounter.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace test {

// Heap allocations `step` made.
template <class F>
std::size_t allocationsIn(F&& step) {
    const std::size_t before = bench::allocationCount();
    step();
    return bench::allocationCount() - before;
}

class IdleShelf {
  public:
    explicit IdleShelf(engine::World& world) : holder_(world.createObject("Shelf")) {
        holder_.setActive(false);
    }

    // A copy of `original` on the shelf, its components not created yet.
    engine::SceneObject& copy(const engine::SceneObject& original) {
        return holder_.world().instantiate(original, &holder_.transform());
    }
    // Activates or deactivates everything on the shelf.
    void setActive(bool active) { holder_.setActive(active); }

  private:
    engine::SceneObject& holder_;
};

}  // namespace test
