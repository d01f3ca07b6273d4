/*
 * Ties the number asset's file field names to its members.
 */
#include "game/core/IntVariable.h"

namespace game {

void IntVariable::describe(engine::FieldTable<IntVariable>& f) {
    f.field("Id", &IntVariable::Id);
    f.field("Value", &IntVariable::Value);
}

}  // namespace game
