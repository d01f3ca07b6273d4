/*
 * Runs the bowl through a chain of steps: throw, break on the road, pay-out, clean-up. Timers in
 * the world's tweens start each step but the break, which waits for a contact. The flags falling
 * and broken let the throw and the break happen once. After the break the object is inactive but
 * must still exist for 1.5 s, since the pay-out runs on it.
 */
#include "game/gameplay/CoinBowlController.h"

#include "engine/audio/AudioSource.h"
#include "engine/math/Vec3.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "game/core/GameController.h"
#include "game/gameplay/StubManager.h"

namespace game {

namespace {

// The throw: forward and up, turning over forwards.
constexpr engine::Vec3 kThrowForce{0.0f, 75.0f, 200.0f};
constexpr engine::Vec3 kThrowTorque{100.0f, 0.0f, 0.0f};

}  // namespace

void CoinBowlController::describe(engine::FieldTable<CoinBowlController>& f) {
    f.field("brokenBowl", &CoinBowlController::brokenBowl);
    f.field("coins", &CoinBowlController::coins);
}

void CoinBowlController::onFirstFrame() {
    rb = object().getComponent<engine::PhysicsBody>();
    if (engine::PhysicsBody* body = rb.get()) {
        // With gravity on, the body would be pulled off its stickman before the throw.
        body->setUseGravity(false);
    } else {
        Report("has no physics body, so it cannot be thrown");
    }
}

// ==== Throw ====

void CoinBowlController::FallFromStickman() {
    if (falling) {
        return;
    }
    falling = true;
    // The bowl may be destroyed during the 0.75 s wait; the reference then yields null and nothing
    // is thrown.
    const engine::Ref<CoinBowlController> self(this);
    world()
        .tweens()
        .delayedCall(kFallDelay,
                     [self] {
                         if (CoinBowlController* bowl = self.get()) {
                             bowl->Throw();
                         }
                     })
        .unscaledTime();
}

void CoinBowlController::Throw() {
    // Leaves the stickman with the world pose kept, so that its later movement or removal no
    // longer affects the bowl.
    transform().setParent(nullptr, true);
    if (engine::PhysicsBody* body = rb.get()) {
        // Gravity first: switching it refreshes the body, which drops pending forces.
        body->setUseGravity(true);
        body->addForce(kThrowForce);
        body->addTorque(kThrowTorque);
    }
}

// ==== Break and pay-out ====

void CoinBowlController::onContactEnter(engine::Collider& other) {
    if (!broken && other.object().compareTag(kRoadTag)) {
        Break();
    }
}

void CoinBowlController::Break() {
    // Set first, so that a further contact with the road cannot start a second pay-out.
    broken = true;
    if (engine::SceneObject* pieces = brokenBowl.get()) {
        pieces->setActive(true);
        // Detached before the bowl is switched off below; pieces still under the bowl would vanish
        // with it.
        pieces->transform().setParent(nullptr, true);
    } else {
        Report("no brokenBowl is set, so nothing shows where the bowl broke");
    }
    object().setActive(false);
    GameController* controller = GameController::instance.get();
    if (controller != nullptr && controller->GlassBreakSound) {
        if (engine::AudioSource* source = controller->audioSource.get()) {
            controller->GlassBreakSound->Play(*source, this);
        }
    }
    const engine::Ref<CoinBowlController> self(this);
    world()
        .tweens()
        .delayedCall(kCollectDelay,
                     [self] {
                         if (CoinBowlController* bowl = self.get()) {
                             bowl->CollectCoins();
                         }
                     })
        .unscaledTime();
}

void CoinBowlController::CollectCoins() {
    GameController* controller = GameController::instance.get();
    if (controller == nullptr) {
        Report("no game controller to pay the bowl's coins");
    } else {
        // Asked once before the loop, so each coin of the bowl pays the same amount.
        const float amount = StubManager::CoinAmount(world());
        for (const engine::Ref<engine::SceneObject>& coin : coins) {
            if (engine::SceneObject* c = coin.get()) {
                controller->Collect(c, amount, 0.0f, true, false);
            }
        }
    }
    // The timer holds the pieces and the world rather than the bowl, so the clean-up works even if
    // the bowl is gone by then. With no brokenBowl set it does nothing.
    const engine::Ref<engine::SceneObject> pieces = brokenBowl;
    engine::World* w = &world();
    w->tweens()
        .delayedCall(kClearDelay,
                     [w, pieces] {
                         if (engine::SceneObject* p = pieces.get()) {
                             w->destroy(*p);
                         }
                     })
        .unscaledTime();
}

void CoinBowlController::Report(const std::string& message) {
    world().log().error("CoinBowlController on '" + object().name() + "': " + message,
                        object().name());
}

}  // namespace game
