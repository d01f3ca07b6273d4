// Shooter: throws one projectile down the track at each throw moment of the hand.
//
// Design note. The shooter takes its pool from the pool manager on
// throwablePoolObj on its first frame. Each throw clamps power, range and fire rate
// into their limits (writing them back), plays the shoot sound and sends the
// projectile from the shooter's world position `range` units along the world's +z
// at throwableSpeed. The projectile's damage is the clamped `power` times the damage
// of the gun the hand drew (its holster's stored damage, or a gun collected in the
// upgrade zone), so a stronger gun takes more off what it hits; without a hand a
// gun counts as damage 1. The shooter's own rotation is ignored: every throw goes
// straight down the track. fireRate is clamped with the others; nothing else reads it.
//
// Design note: gate buffs. While enabled the shooter hears the player's
// OnBuffTaken: a Power, Range or FireRate gate adds its amount to power, range or
// fireRate, clamped by that value's limits at once, so the face's promise holds for
// the rest of the run. The values live on this component, so the next level scene
// starts from the rig's own values again. Draw-rate gates are the hand's.
#pragma once

#include <memory>

#include "engine/assets/FieldTable.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "game/core/ClampVariable.h"
#include "game/runner/Throwable.h"
#include "game/runner/gate/GateBuffType.h"

namespace game {

class HandGunActivater;

class Shooter final : public engine::Component {
    ENGINE_COMPONENT(Shooter)

  public:
    // ==== Tuning fields ====
    float fireRate = 0.0f;                          // clamped before each throw; unread
    float range = 0.0f;                             // flight distance in world units
    float power = 0.0f;                             // damage given to each projectile
    float throwableSpeed = 0.0f;                    // flight speed in units per second
    std::shared_ptr<ClampVariable> fireRateLimits;  // range of fireRate
    std::shared_ptr<ClampVariable> rangeLimits;     // range of range
    std::shared_ptr<ClampVariable> powerLimits;     // range of power

    // ==== State ====
    std::weak_ptr<ThrowableObjectPool> throwablePool;  // taken on the first frame

    // ==== Scene data ====
    engine::Ref<engine::SceneObject> throwablePoolObj;  // carries the ThrowablePoolManager
    engine::Ref<HandGunActivater> hand;                 // the hand whose drawn gun is thrown

    // Fields of scene files: the tuning fields, throwablePoolObj and hand.
    static void describe(engine::FieldTable<Shooter>& f);

    // One throw (the hand's OnShooted).
    void Shoot();
    // Clamps power, range and fireRate into their limits, in that order.
    void SetVariablesWithLimits();
    // The damage of the gun in the hand, at least 1 (1 without a hand).
    float DrawnGunDamage() const;
    // A gate's buff: Power, Range and FireRate add `amount` to their value, clamped.
    void TakeGateBuff(GateBuffType buffType, float amount);

  protected:
    void onEnable() override;
    void onDisable() override;
    void onFirstFrame() override;

  private:
    // value + amount clamped into limits; unclamped, with a log line, without limits.
    float Buffed(float value, float amount, const ClampVariable* limits, const char* limitsName);
    // Plays the game controller's ShootSound on its audio source.
    void PlayShootSound();
};

}  // namespace game
