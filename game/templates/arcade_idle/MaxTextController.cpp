/*
 * Each frame the label takes the player's position plus a fixed offset and an identity rotation,
 * replacing whatever it would inherit as the player's child.
 */
#include "game/templates/arcade_idle/MaxTextController.h"

#include "engine/math/Quat.h"
#include "engine/scene/Transform.h"
#include "game/templates/arcade_idle/IdlePlayerController.h"

namespace game {

void MaxTextController::onFirstFrame() {
    // Without a parent the reference stays empty and onFrame leaves the label alone.
    if (engine::Transform* parent = transform().parent()) {
        playerTransform = &parent->object();
    }
}

void MaxTextController::onFrame() {
    if (engine::SceneObject* player = playerTransform.get()) {
        transform().setPosition(player->transform().position() +
                                IdlePlayerController::kMaxTextOffset);
        transform().setRotation(engine::Quat::identity());
    }
}

}  // namespace game
