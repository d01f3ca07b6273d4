// GateBuffType: the buff kind a gate carries, stored as a 32-bit int in scene files.
#pragma once

#include <cstdint>

namespace game {

// The kinds of buff a gate can give; the numbers are the values in scene files.
enum class GateBuffType : int32_t {
    DrawRate = 0,  // the hand draws faster
    Power = 1,     // shown only; changes nothing on the player
    Range = 2,     // shown only; changes nothing on the player
    FireRate = 3,  // no buff on the player; logged when taken
};

}  // namespace game
