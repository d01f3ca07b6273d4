/*
 * Binds the list asset's two file field names to its members.
 */
#include "game/core/FloatListVariable.h"

namespace game {

void FloatListVariable::describe(engine::FieldTable<FloatListVariable>& f) {
    f.field("Id", &FloatListVariable::Id);
    f.field("Value", &FloatListVariable::Value);
}

}  // namespace game
