/*
 * Binds the number asset's two file field names to its members.
 */
#include "game/core/FloatVariable.h"

namespace game {

void FloatVariable::describe(engine::FieldTable<FloatVariable>& f) {
    f.field("Id", &FloatVariable::Id);
    f.field("Value", &FloatVariable::Value);
}

}  // namespace game
