// PhysicsSlot: where a collider or body sits in its physics system's tables while
// it is registered. A copy (a component cloned by instantiate) starts unregistered.
#pragma once

namespace engine {

class PhysicsSystem;

struct PhysicsSlot {
    PhysicsSystem* system = nullptr;  // the system it is registered with, or null
    int index = -1;                   // its slot in that system's table

    PhysicsSlot() = default;
    PhysicsSlot(const PhysicsSlot&) {}
    PhysicsSlot& operator=(const PhysicsSlot&) = delete;
};

}  // namespace engine
