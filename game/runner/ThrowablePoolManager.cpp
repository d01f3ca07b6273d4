#include "game/runner/ThrowablePoolManager.h"

#include <algorithm>
#include <string>

#include "engine/pool/ObjectPool.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "game/helper/Morrow.h"
#include "game/helper/MorrowExtensions.h"

namespace game {

namespace {

// Projectiles a level makes: they are reused once back, so only the most in flight
// at once are made; the shipped levels make at most 3, this allows 5.
constexpr int kThrowableCopies = 5;

}  // namespace

void ThrowablePoolManager::describe(engine::FieldTable<ThrowablePoolManager>& f) {
    f.field("ThrowableTemplate", &ThrowablePoolManager::ThrowableTemplate);
    f.field("startCapacity", &ThrowablePoolManager::startCapacity);
    f.field("maxCapacity", &ThrowablePoolManager::maxCapacity);
}

// ==== Lifecycle ====

void ThrowablePoolManager::onCreate() {
    const Throwable* templ = ThrowableTemplate.get();
    if (templ == nullptr) {
        world().log().error(
            "ThrowablePoolManager: ThrowableTemplate is not set; set it to the projectile "
            "template (no projectile can be thrown)",
            object().name());
        return;
    }
    engine::Ref<ThrowablePoolManager> self(this);
    engine::PoolHooks<Throwable> hooks;
    hooks.onCreate = [self]() -> Throwable* {
        ThrowablePoolManager* manager = self.get();
        return manager != nullptr ? manager->CreateThrowable() : nullptr;
    };
    hooks.onTake = [self](Throwable& throwable) {
        if (ThrowablePoolManager* manager = self.get()) {
            manager->TakeThrowable(throwable);
        }
    };
    hooks.onReturn = [self](Throwable& throwable) {
        if (ThrowablePoolManager* manager = self.get()) {
            manager->ReturnThrowable(throwable);
        }
    };
    hooks.onDiscard = [self](Throwable& throwable) {
        if (ThrowablePoolManager* manager = self.get()) {
            manager->DiscardThrowable(throwable);
        }
    };
    // The start capacity is storage only: projectiles are made by the throws that
    // need them, each with its vibration, never in a burst at level start.
    engine::PoolSettings settings;
    settings.reserve = startCapacity;
    settings.maxKept = maxCapacity;
    settings.parent = &object();
    ThrowablePool = std::make_shared<ThrowableObjectPool>(*templ, settings, std::move(hooks));
    // At the scene root: the manager's children are its projectiles only.
    engine::SceneObject& shelves = world().createObject("Throwable Copies");
    shelves.setActive(false);
    throwableCopies.Fill(templ->object(), shelves.transform(), kThrowableCopies);
    transform().reserveChildren(kThrowableCopies);  // where the copies fly from
}

void ThrowablePoolManager::onEnable() {
    Throwable::OnMovementCompleted.add(this, &ThrowablePoolManager::ReturnObjectToPool);
}

void ThrowablePoolManager::onDisable() {
    Throwable::OnMovementCompleted.remove(this, &ThrowablePoolManager::ReturnObjectToPool);
}

void ThrowablePoolManager::onFrame() {
    if (ThrowablePool) {
        InactiveCount = ThrowablePool->countInactive();
        ActiveCount = ThrowablePool->countActive();
    }
}

void ThrowablePoolManager::ReturnObjectToPool(Throwable* throwableObj,
                                              ThrowableObjectPool* throwablePool) {
    if (throwableObj == nullptr || throwablePool == nullptr ||
        throwablePool != ThrowablePool.get()) {
        return;
    }
    ThrowablePool->giveBack(*throwableObj);
}

// ==== Pool hooks ====

Throwable* ThrowablePoolManager::CreateThrowable() {
    const Throwable* templ = ThrowableTemplate.get();
    if (templ == nullptr) {
        return nullptr;  // the pool logs that it could not make one
    }
    engine::SceneObject& copy = *throwableCopies.Take(templ->object(), &transform()).object;
    Throwable* throwable = copy.getComponent<Throwable>();
    throwable->throwablePool = ThrowablePool;
    throwable->InPool = true;
    MorrowSDK::Morrow::VibrateSoft(world());
    return throwable;
}

void ThrowablePoolManager::TakeThrowable(Throwable& throwable) {
    throwable.object().setActive(true);
    MorrowSDK::Morrow::VibrateSoft(world());
    throwable.InPool = false;
}

void ThrowablePoolManager::ReturnThrowable(Throwable& throwable) {
    throwable.object().setActive(false);
    // Killing the flight means its completion step never runs.
    world().tweens().kill(throwable.transform());
    throwable.InPool = true;
}

void ThrowablePoolManager::DiscardThrowable(Throwable& throwable) {
    // Returned first like any other, so the flight cannot end (and return it again)
    // before the object is gone at the end of the frame.
    ReturnThrowable(throwable);
    world().destroy(throwable.object());
    MW_Print(throwable.object(), kDiscardLine);
}

}  // namespace game
