// Handle: a generational id naming a scene object or component of one world.
//
// Design note. Game code never keeps raw pointers to scene objects or components
// across frames; it keeps handles. A handle holds the slot index and generation of
// its target plus the index and generation of the world it lives in. When the
// target is destroyed its slot's generation moves on, so every old handle resolves
// to null instead of dangling; when a world is torn down its generation moves on
// too, so handles kept in static fields (scene singletons, event subscriptions)
// stay safe across worlds in tests. The id itself is plain data kept below the
// scene layer (events hold one per handler); engine/scene/Handle.h resolves it.
#pragma once

#include <cstdint>

namespace engine {

struct Handle {
    uint32_t index1 = 0;      // slot index + 1; 0 means "no target"
    uint32_t generation = 0;  // slot generation when the handle was made
    uint16_t world = 0;       // index of the owning world in the world table
    uint16_t worldGeneration = 0;

    // True when the handle was ever given a target (it may be dead since).
    constexpr bool isSet() const { return index1 != 0; }
    constexpr bool operator==(const Handle&) const = default;
};

}  // namespace engine
