// ResourceTemplates: gives each resource type of a level the piece template its
// collect zones make, for this level's world. Resource assets are shared by every
// world of the run and cannot name scene objects, so the level binds them as it
// loads: resources[i] makes copies of templates[i].
#pragma once

#include <memory>
#include <vector>

#include "engine/assets/FieldTable.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "game/templates/arcade_idle/ArcadeIdleResources.h"

namespace game {

class ResourceTemplates final : public engine::Component {
    ENGINE_COMPONENT(ResourceTemplates)

  public:
    std::vector<std::shared_ptr<ArcadeIdleResources>> resources;  // the level's types
    std::vector<engine::Ref<engine::SceneObject>> templates;      // their pieces, in order

    // Fields of scene files: resources, templates.
    static void describe(engine::FieldTable<ResourceTemplates>& f) {
        f.field("resources", &ResourceTemplates::resources);
        f.field("templates", &ResourceTemplates::templates);
    }

  protected:
    void onCreate() override;
};

}  // namespace game
