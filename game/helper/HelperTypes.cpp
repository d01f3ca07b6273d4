/*
 * Adds the editor controller to the component registry; the asset registry is taken but not used.
 */
#include "game/helper/HelperTypes.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/helper/EditorController.h"

namespace game {

void registerHelperTypes(engine::ComponentRegistry& components,
                         [[maybe_unused]] engine::AssetRegistry& assets) {
    components.add<EditorController>();
}

}  // namespace game
