/*
 * Scrolls a band's texture through the material of a renderer looked up once on the first frame;
 * the band type sets the direction.
 */
#include "game/runner/SpeedBands.h"

#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace game {

void SpeedBands::describe(engine::FieldTable<SpeedBands>& f) {
    f.field("speedBandType", &SpeedBands::speedBandType);
}

void SpeedBands::onFirstFrame() {
    renderer_ = object().getComponent<engine::MeshRenderer>();
    if (!renderer_) {
        world().log().error("SpeedBands: no MeshRenderer on the band; its texture stays still",
                            object().name());
    }
}

// Without a renderer each frame ends here quietly, since the first frame already logged it.
void SpeedBands::onFrame() {
    engine::MeshRenderer* renderer = renderer_.get();
    if (renderer == nullptr) {
        return;
    }
    const float direction = speedBandType == SpeedBandType::fast ? -1.0f : 1.0f;
    engine::Material& material = renderer->material(0);
    // Scaling by frame time keeps the speed independent of frame rate: 0.5 s moves the offset by
    // 0.1.
    material.mainTextureOffset.x += direction * kScrollSpeed * world().time().deltaTime();
}

}  // namespace game
