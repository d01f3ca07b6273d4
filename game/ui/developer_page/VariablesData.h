// VariablesData: the variable assets the developer page offers, in the order it
// lists them. Any asset may be listed; the page gives kinds it does not edit an
// empty editor.
#pragma once

#include <memory>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/FieldTable.h"
#include "engine/scene/Component.h"

namespace game {

class VariablesData final : public engine::Component {
    ENGINE_COMPONENT(VariablesData)

  public:
    std::vector<std::shared_ptr<engine::Asset>> Variables;  // the listed assets, in order

    // Fields of scene files: Variables.
    static void describe(engine::FieldTable<VariablesData>& f);
};

}  // namespace game
