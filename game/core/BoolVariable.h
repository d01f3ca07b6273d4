// BoolVariable: a shared flag, held by reference by every component that names the
// asset file, so a value written by one is seen by all at once. A value changed
// at run time lasts until the game ends; the next start reads the file again.
#pragma once

#include "engine/assets/Asset.h"
#include "engine/assets/FieldTable.h"

namespace game {

class BoolVariable final : public engine::Asset {
    ENGINE_ASSET(BoolVariable)

  public:
    int Id = 0;          // shown as "ID" on the developer page; nothing else reads it
    bool Value = false;  // the shared value

    // Fields of asset files: Id, Value.
    static void describe(engine::FieldTable<BoolVariable>& f);
};

}  // namespace game
