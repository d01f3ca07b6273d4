// IntListVariable: a shared, growable list of whole numbers, held by reference like every
// variable asset (see FloatVariable.h).
#pragma once

#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/FieldTable.h"

namespace game {

class IntListVariable final : public engine::Asset {
    ENGINE_ASSET(IntListVariable)

  public:
    int Id = 0;              // shown as "ID" on the developer page; nothing else reads it
    std::vector<int> Value;  // the shared list

    // Fields of asset files: Id, Value.
    static void describe(engine::FieldTable<IntListVariable>& f);
};

}  // namespace game
