// FloatVariable: a shared number: a money counter, a speed, held by reference by every component
// that names the asset file, so a value written by one is seen by all at once. A value changed at
// run time lasts until the game ends; the next start reads the file again.
#pragma once

#include "engine/assets/Asset.h"
#include "engine/assets/FieldTable.h"

namespace game {

class FloatVariable final : public engine::Asset {
    ENGINE_ASSET(FloatVariable)

  public:
    int Id = 0;          // shown as "ID" on the developer page; nothing else reads it
    float Value = 0.0f;  // the shared value

    // Fields of asset files: Id, Value.
    static void describe(engine::FieldTable<FloatVariable>& f);
};

}  // namespace game
