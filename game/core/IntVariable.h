// IntVariable: a shared whole number, held by reference by every component that names the
// asset file, so a value written by one is seen by all at once. A value changed
// at run time lasts until the game ends; the next start reads the file again.
#pragma once

#include "engine/assets/Asset.h"
#include "engine/assets/FieldTable.h"

namespace game {

class IntVariable final : public engine::Asset {
    ENGINE_ASSET(IntVariable)

  public:
    int Id = 0;     // shown as "ID" on the developer page; nothing else reads it
    int Value = 0;  // the shared value

    // Fields of asset files: Id, Value.
    static void describe(engine::FieldTable<IntVariable>& f);
};

}  // namespace game
