/*
 * Ties the text asset's file field names to its members.
 */
#include "game/core/StringVariable.h"

namespace game {

void StringVariable::describe(engine::FieldTable<StringVariable>& f) {
    f.field("Id", &StringVariable::Id);
    f.field("Value", &StringVariable::Value);
}

}  // namespace game
