/*
 * Registers the asset list under the key scene files use for it.
 */
#include "game/ui/developer_page/VariablesData.h"

namespace game {

void VariablesData::describe(engine::FieldTable<VariablesData>& f) {
    f.field("Variables", &VariablesData::Variables);
}

}  // namespace game
