/*
 * Binds three asset-file field names to the members that hold the range.
 */
#include "game/core/ClampVariable.h"

namespace game {

void ClampVariable::describe(engine::FieldTable<ClampVariable>& f) {
    f.field("Id", &ClampVariable::Id);
    f.field("MaxValue", &ClampVariable::MaxValue);
    f.field("MinValue", &ClampVariable::MinValue);
}

}  // namespace game
