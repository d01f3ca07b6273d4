/*
 * Sends a copy off as a loose body and sets the timer that destroys it.
 */
#include "game/gameplay/Debris.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"

namespace game {

void LaunchDebris(engine::SceneObject& copy, engine::Vec3 velocity, float lifetime) {
    copy.transform().setParent(nullptr, true);
    copy.addComponent<engine::PhysicsBody>().setVelocity(velocity);
    copy.addComponent<engine::BoxCollider>();
    // Lets the timer find out that the copy is already gone, so nothing is destroyed twice.
    engine::Ref<engine::SceneObject> fallen(copy);
    copy.world().tweens().delayedCall(copy, lifetime, [fallen] {
        if (engine::SceneObject* o = fallen.get()) {
            o->world().destroy(*o);
        }
    });
}

}  // namespace game
