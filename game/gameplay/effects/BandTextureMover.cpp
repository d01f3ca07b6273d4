/*
 * Shifts a material's texture offset every frame by speed times frame time; without a material it
 * logs once and idles.
 */
#include "game/gameplay/effects/BandTextureMover.h"

#include "engine/core/Time.h"
#include "engine/scene/World.h"

namespace game {

void BandTextureMover::describe(engine::FieldTable<BandTextureMover>& f) {
    f.field("bandMat", &BandTextureMover::bandMat);
    f.field("speed", &BandTextureMover::speed);
}

void BandTextureMover::onFirstFrame() {
    if (!bandMat) {
        world().log().error("BandTextureMover: bandMat is not set; nothing scrolls",
                            object().name());
    }
}

void BandTextureMover::onFrame() {
    if (!bandMat) {
        return;
    }
    // Two components sharing one material would each subtract here, adding up their speeds.
    bandMat->mainTextureOffset.x -= speed * world().time().deltaTime();
}

}  // namespace game
