// Throwable: a thrown gun, the projectile the shooter sends down the track.
//
// Design note. Projectiles are pooled (ThrowablePoolManager): one flight is
// MoveTowards, a world-position tween at constant speed. A flight ends when the
// tween completes or when the trigger touches a collider whose tag has a row in
// the contact table; both raise OnMovementCompleted, on which the projectile's own
// pool manager takes it back (inactive, flight killed). On a contact the projectile
// is back in the pool before the target hears of the damage, so it damages at most
// one target. Colliders with other tags are ignored and the flight goes on. The
// start of a flight is a jump for the physics step (its colliders are teleported
// there), so a reused projectile never sweeps back over the target it last hit.
//
// Handle safety of OnMovementCompleted: the pool is owned by its manager (a
// shared_ptr) and the projectile keeps only a weak_ptr to it, so a projectile whose
// manager is gone raises a null pool, which every manager ignores. The two raw
// pointers the event carries are valid for the duration of the raise only;
// handlers must not keep them.
#pragma once

#include <memory>

#include "engine/assets/FieldTable.h"
#include "engine/core/Event.h"
#include "engine/math/Vec3.h"
#include "engine/pool/ObjectPool.h"
#include "engine/scene/Component.h"
#include "engine/tween/Ease.h"

namespace engine {
class Collider;
}

namespace game {

class Throwable;

// The pool every projectile belongs to.
using ThrowableObjectPool = engine::ObjectPool<Throwable>;

class Throwable final : public engine::Component {
    ENGINE_COMPONENT(Throwable)

  public:
    // ==== State ====
    float damage = 0.0f;                               // damage delivered on contact; set per throw
    bool InPool = false;                               // true while inactive in its pool
    std::weak_ptr<ThrowableObjectPool> throwablePool;  // the pool the projectile belongs to

    // ==== Static events ====
    // A flight ended (its end point reached, or a handled contact): the pool
    // managers take the projectile back into `pool` (see the note above).
    static inline engine::Event<Throwable*, ThrowableObjectPool*> OnMovementCompleted;

    // Fields of scene files: damage.
    static void describe(engine::FieldTable<Throwable>& f);

    // The damage delivered on contact.
    float Damage() const { return damage; }

    // Starts one flight from startPos to endPos (world space) at `speed` units per
    // second, carrying `damage`; with shouldKillTweens the running tweens of the
    // projectile's transform are killed first.
    void MoveTowards(engine::Vec3 startPos, engine::Vec3 endPos, float speed, float damage,
                     engine::Ease easeType, bool shouldKillTweens);

  protected:
    void onContactEnter(engine::Collider& other) override;

  private:
    // Puts the projectile at `position` in one jump, not swept by the physics step.
    void PlaceAt(engine::Vec3 position);
    // Raises OnMovementCompleted for this projectile and its pool.
    void CompleteMovement();
};

}  // namespace game
