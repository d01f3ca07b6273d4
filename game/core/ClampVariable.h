// ClampVariable: a shared closed range. Its holders (the runner's sideways limits,
// the shooter's power, range and fire rate) clamp their values into
// [MinValue, MaxValue] themselves; the asset only holds the bounds.
#pragma once

#include "engine/assets/Asset.h"
#include "engine/assets/FieldTable.h"

namespace game {

class ClampVariable final : public engine::Asset {
    ENGINE_ASSET(ClampVariable)

  public:
    int Id = 0;             // shown as "ID" on the developer page; nothing else reads it
    float MaxValue = 0.0f;  // upper bound, included
    float MinValue = 0.0f;  // lower bound, included

    // Fields of asset files: Id, MaxValue, MinValue.
    static void describe(engine::FieldTable<ClampVariable>& f);
};

}  // namespace game
