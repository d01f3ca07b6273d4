// FloatListVariable: a shared, growable list of numbers, held by reference like every
// variable asset (see FloatVariable.h).
#pragma once

#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/FieldTable.h"

namespace game {

class FloatListVariable final : public engine::Asset {
    ENGINE_ASSET(FloatListVariable)

  public:
    int Id = 0;                // shown as "ID" on the developer page; nothing else reads it
    std::vector<float> Value;  // the shared list

    // Fields of asset files: Id, Value.
    static void describe(engine::FieldTable<FloatListVariable>& f);
};

}  // namespace game
