#include "game/gameplay/DebrisPool.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/scene/Ref.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "game/gameplay/Debris.h"

namespace game {

namespace {

void FitBody(engine::SceneObject& copy) {
    copy.addComponent<engine::PhysicsBody>().setEnabled(false);
    copy.addComponent<engine::BoxCollider>().setEnabled(false);
}

// The end of a shelf copy's flight: back on the shelf with its body and collider
// off (they stopped when it was deactivated, as destruction would stop them), or
// destroyed when the shelf went first.
void ReturnToShelf(engine::SceneObject& copy, engine::SceneObject* shelf) {
    TemplatePool::Give(copy, shelf);
    if (shelf == nullptr) {
        return;
    }
    if (auto* body = copy.getComponent<engine::PhysicsBody>()) {
        body->setEnabled(false);
    }
    if (auto* collider = copy.getComponent<engine::BoxCollider>()) {
        collider->setEnabled(false);
    }
}

}  // namespace

void DebrisPool::Fill(engine::SceneObject& source, engine::Transform& shelves, int count) {
    copies_.Fill(source, shelves, count, FitBody);
}

DebrisPool::Copy DebrisPool::Take(engine::SceneObject& source, engine::Vec3 position,
                                  engine::Quat rotation, engine::Transform* parent) {
    return copies_.Take(source, position, rotation, parent);
}

void DebrisPool::Launch(const Copy& copy, engine::Vec3 velocity, float lifetime) const {
    engine::SceneObject& debris = *copy.object;
    if (!copy.pooled) {
        LaunchDebris(debris, velocity, lifetime);
        return;
    }
    debris.transform().setParent(nullptr, true);
    auto* body = debris.getComponent<engine::PhysicsBody>();
    // Still outside the physics world: these only clear what the last flight left.
    body->setVelocity(engine::Vec3{});
    body->setAngularVelocity(engine::Vec3{});
    body->setEnabled(true);
    body->setVelocity(velocity);
    debris.getComponent<engine::BoxCollider>()->setEnabled(true);
    engine::Ref<engine::SceneObject> fallen(debris);
    engine::Ref<engine::SceneObject> shelf(copies_.Shelf());
    debris.world().tweens().delayedCall(debris, lifetime, [fallen, shelf] {
        if (engine::SceneObject* o = fallen.get()) {
            ReturnToShelf(*o, shelf.get());
        }
    });
}

}  // namespace game
