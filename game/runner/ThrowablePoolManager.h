// ThrowablePoolManager: keeps the level's projectiles. Projectiles are copies of
// ThrowableTemplate made as children of the manager's object; returned ones are
// deactivated and handed out again, the most recently returned first.
//
// Design note. The pool is made on creation and owned here (a shared_ptr; the
// projectiles and the shooter hold weak_ptrs), with the refusal of a projectile
// already in the pool, room for startCapacity projectiles (none is made before a
// throw needs it) and at most maxCapacity inactive ones kept; a return beyond that
// destroys the projectile and logs it. What a throw makes is a copy kept since
// creation on a shelf of its own (TemplatePool), idle and not yet live, so
// the throw copies no tree; past the copies a play needs it is a fresh one.
// While enabled the manager listens to Throwable::OnMovementCompleted and takes
// back only projectiles of its own pool, so several managers can share a level.
// Taking and making a projectile each give a soft vibration.
#pragma once

#include <memory>

#include "engine/assets/FieldTable.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/helper/TemplatePool.h"
#include "game/runner/Throwable.h"

namespace game {

class ThrowablePoolManager final : public engine::Component {
    ENGINE_COMPONENT(ThrowablePoolManager)

  public:
    // The line logged, after the object's name, when a projectile is discarded.
    static constexpr const char* kDiscardLine = "destroyed because max number of objects reached.";

    // ==== State ====
    std::shared_ptr<ThrowableObjectPool> ThrowablePool;  // made on creation

    // ==== Tuning fields ====
    engine::Ref<Throwable> ThrowableTemplate;  // the projectile the pool copies
    int startCapacity = 10;                    // initial storage of the pool (none made)
    int maxCapacity = 1000;                    // the most inactive projectiles kept

    // ==== Inspection (copied every frame) ====
    int InactiveCount = 0;  // projectiles kept in the pool
    int ActiveCount = 0;    // projectiles handed out

    // Fields of scene files: ThrowableTemplate, startCapacity, maxCapacity.
    static void describe(engine::FieldTable<ThrowablePoolManager>& f);

    // Takes `throwableObj` back when `throwablePool` is this manager's pool;
    // projectiles of other pools are ignored.
    void ReturnObjectToPool(Throwable* throwableObj, ThrowableObjectPool* throwablePool);

  protected:
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onFrame() override;

  private:
    // ==== Pool hooks ====
    // A new copy of the template under this object, marked as pooled.
    Throwable* CreateThrowable();
    // Activates a projectile being handed out.
    void TakeThrowable(Throwable& throwable);
    // Deactivates a returned projectile and cancels its flight.
    void ReturnThrowable(Throwable& throwable);
    // Destroys a projectile the full pool cannot keep, and logs it.
    void DiscardThrowable(Throwable& throwable);

    TemplatePool throwableCopies;  // of ThrowableTemplate, from creation
};

}  // namespace game
