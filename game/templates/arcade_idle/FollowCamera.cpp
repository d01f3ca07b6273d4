/*
 * Moves the object a share of the way to target plus offset in every onAfterFrame.
 */
#include "game/templates/arcade_idle/FollowCamera.h"

#include <cmath>

#include "engine/scene/World.h"

namespace game {

void FollowCamera::onFirstFrame() {
    if (engine::SceneObject* followed = target.get()) {
        transform().setPosition(followed->transform().position() + offset);
    }
}

void FollowCamera::onAfterFrame() {
    engine::SceneObject* followed = target.get();
    if (followed == nullptr) {
        return;
    }
    const engine::Vec3 goal = followed->transform().position() + offset;
    const float dt = world().time().deltaTime();
    // The exponential makes the glide independent of frame rate: two short steps cover what one
    // double step does. Sharpness 8 at 1/60 s closes about 12% of the gap.
    const float share = sharpness > 0.0f ? 1.0f - std::exp(-sharpness * dt) : 1.0f;
    const engine::Vec3 at = transform().position();
    transform().setPosition(at + (goal - at) * share);
}

}  // namespace game
