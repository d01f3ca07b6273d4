/*
 * Binds the asset file's field names to the flag's members.
 */
#include "game/core/BoolVariable.h"

namespace game {

void BoolVariable::describe(engine::FieldTable<BoolVariable>& f) {
    f.field("Id", &BoolVariable::Id);
    f.field("Value", &BoolVariable::Value);
}

}  // namespace game
