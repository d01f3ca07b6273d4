#include "game/gameplay/effects/MaterialInstance.h"

#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace game {

void MaterialInstance::onEnable() {
    engine::MeshRenderer* renderer = object().getComponent<engine::MeshRenderer>();
    if (renderer == nullptr) {
        world().log().error(
            "MaterialInstance: no MeshRenderer on the object; it has no material "
            "of its own",
            object().name());
        return;
    }
    // Asking the renderer for its material makes the private copy (once); the slot
    // then holds that copy.
    renderer->material(0);
    mat = renderer->sharedMaterial(0);
}

}  // namespace game
