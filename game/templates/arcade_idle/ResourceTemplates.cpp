/*
 * Writes each template into the resource asset at the same index, so code that reads
 * resourceTemplate depends on this onCreate having run.
 */
#include "game/templates/arcade_idle/ResourceTemplates.h"

#include <string>

#include "engine/scene/World.h"

namespace game {

void ResourceTemplates::onCreate() {
    if (resources.size() != templates.size()) {
        world().log().error("ResourceTemplates: " + std::to_string(resources.size()) +
                                " resources but " + std::to_string(templates.size()) +
                                " templates; only the pairs are bound",
                            object().name());
    }
    // The shorter list sets the bound: 3 resources with 2 templates bind pairs 0 and 1.
    for (std::size_t i = 0; i < resources.size() && i < templates.size(); ++i) {
        if (resources[i]) {
            resources[i]->resourceTemplate = templates[i];
        }
    }
}

}  // namespace game
