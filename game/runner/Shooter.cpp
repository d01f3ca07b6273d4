/*
 * Launches a pooled projectile each time the hand's gun event is raised, and keeps the power,
 * range and fire rate that gate buffs change during the run. The first frame looks up the pool
 * through a scene object; each throw then takes a projectile, clamps the values, plays the sound
 * and starts the flight. Buffs arrive through the player's static event and are clamped as they
 * are added, so throws and buffs work on the same fields. Missing setup is logged instead of
 * crashing.
 */
#include "game/runner/Shooter.h"

#include <algorithm>
#include <string>

#include "engine/math/Vec3.h"
#include "engine/scene/World.h"
#include "engine/tween/Ease.h"
#include "game/core/GameController.h"
#include "game/gameplay/HandGunActivater.h"
#include "game/runner/PlayerController.h"
#include "game/runner/ThrowablePoolManager.h"

namespace game {

namespace {

// `value` brought into [limits.MinValue, limits.MaxValue]: below the minimum gives
// the minimum, else above the maximum gives the maximum.
float Clamped(float value, const ClampVariable& limits) {
    // With limits 1 to 10, 0.5 gives 1, 12 gives 10, and 10 itself passes unchanged.
    if (value < limits.MinValue) {
        return limits.MinValue;
    }
    if (value > limits.MaxValue) {
        return limits.MaxValue;
    }
    return value;
}

}  // namespace

void Shooter::describe(engine::FieldTable<Shooter>& f) {
    f.field("fireRate", &Shooter::fireRate);
    f.field("range", &Shooter::range);
    f.field("power", &Shooter::power);
    f.field("throwableSpeed", &Shooter::throwableSpeed);
    f.field("fireRateLimits", &Shooter::fireRateLimits);
    f.field("rangeLimits", &Shooter::rangeLimits);
    f.field("powerLimits", &Shooter::powerLimits);
    f.field("throwablePoolObj", &Shooter::throwablePoolObj);
    f.field("hand", &Shooter::hand);
}

// ==== Lifecycle ====

void Shooter::onEnable() {
    // Both events are static and outlast this object, so every add here needs its matching remove
    // in onDisable.
    HandGunActivater::OnShooted.add(this, &Shooter::Shoot);
    PlayerController::OnBuffTaken.add(this, &Shooter::TakeGateBuff);
}

void Shooter::onDisable() {
    HandGunActivater::OnShooted.remove(this, &Shooter::Shoot);
    PlayerController::OnBuffTaken.remove(this, &Shooter::TakeGateBuff);
}

void Shooter::onFirstFrame() {
    engine::SceneObject* poolObject = throwablePoolObj.get();
    ThrowablePoolManager* manager =
        poolObject != nullptr ? poolObject->getComponent<ThrowablePoolManager>() : nullptr;
    if (manager == nullptr) {
        world().log().error(
            "Shooter: throwablePoolObj has no ThrowablePoolManager; set it to the object that "
            "carries the pool manager",
            object().name());
        return;
    }
    // Read once: the manager must have its pool by now, since a pool it sets later is not picked
    // up here.
    throwablePool = manager->ThrowablePool;
}

// ==== Throws ====

void Shooter::Shoot() {
    // The lock keeps the pool alive for the whole throw; it yields null when the pool was never
    // found or is already gone.
    std::shared_ptr<ThrowableObjectPool> pool = throwablePool.lock();
    if (!pool) {
        world().log().error(
            "Shooter: no projectile pool to throw from (see throwablePoolObj); the throw was "
            "skipped",
            object().name());
        return;
    }
    Throwable* projectile = pool->take();
    if (projectile == nullptr) {
        return;  // the pool has logged why
    }
    // Clamping comes before range and power are read below, so an out-of-range value from the
    // scene file never reaches a throw while its limits are set.
    SetVariablesWithLimits();
    PlayShootSound();
    const engine::Vec3 start = transform().position();
    // The direction is the fixed forward vector, so turning this object does not turn its throws.
    const engine::Vec3 end = start + engine::Vec3::forward() * range;
    // The gun's damage multiplies power after the clamp, so powerLimits does not bound the
    // product: power 2 with damage 3 hits for 6.
    projectile->MoveTowards(start, end, throwableSpeed, power * DrawnGunDamage(),
                            engine::Ease::Linear, false);
}

float Shooter::DrawnGunDamage() const {
    const HandGunActivater* drawing = hand.get();
    // A damaged store can hold a damage below 1; a gun never heals what it hits.
    return drawing != nullptr ? static_cast<float>(std::max(drawing->drawnGunDamage, 1)) : 1.0f;
}

void Shooter::SetVariablesWithLimits() {
    if (!powerLimits || !rangeLimits || !fireRateLimits) {
        world().log().error(
            "Shooter: powerLimits, rangeLimits and fireRateLimits must all be set; the values "
            "without limits are thrown as they are",
            object().name());
    }
    // The clamped value is written back to the field, so later buffs add to it and not to the raw
    // one.
    if (powerLimits) {
        power = Clamped(power, *powerLimits);
    }
    if (rangeLimits) {
        range = Clamped(range, *rangeLimits);
    }
    if (fireRateLimits) {
        fireRate = Clamped(fireRate, *fireRateLimits);
    }
}

void Shooter::TakeGateBuff(GateBuffType buffType, float amount) {
    switch (buffType) {
        case GateBuffType::Power:
            power = Buffed(power, amount, powerLimits.get(), "powerLimits");
            break;
        case GateBuffType::Range:
            range = Buffed(range, amount, rangeLimits.get(), "rangeLimits");
            break;
        case GateBuffType::FireRate:
            fireRate = Buffed(fireRate, amount, fireRateLimits.get(), "fireRateLimits");
            break;
        default:
            break;  // draw rate is the hand's
    }
}

float Shooter::Buffed(float value, float amount, const ClampVariable* limits,
                      const char* limitsName) {
    if (limits == nullptr) {
        world().log().error(std::string("Shooter: ") + limitsName +
                                " is not set; the gate's buff is taken unclamped",
                            object().name());
        return value + amount;
    }
    // The part above the limit is lost, not saved: with a maximum of 5, power 4 plus 3 gives 5,
    // and a later -1 gives 4.
    return Clamped(value + amount, *limits);
}

void Shooter::PlayShootSound() {
    // A missing sound only silences the throw; Shoot carries on and launches the projectile.
    GameController* controller = GameController::instance.get();
    if (controller == nullptr || !controller->ShootSound || !controller->audioSource) {
        world().log().error(
            "Shooter: no GameController with a ShootSound and an audioSource; set both to hear "
            "throws",
            object().name());
        return;
    }
    controller->ShootSound->Play(*controller->audioSource, this);
}

}  // namespace game
