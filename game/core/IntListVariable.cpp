/*
 * Ties the list asset's file field names to its members for loading.
 */
#include "game/core/IntListVariable.h"

namespace game {

void IntListVariable::describe(engine::FieldTable<IntListVariable>& f) {
    f.field("Id", &IntListVariable::Id);
    f.field("Value", &IntListVariable::Value);
}

}  // namespace game
