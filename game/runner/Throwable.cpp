#include "game/runner/Throwable.h"

#include <array>
#include <string>
#include <string_view>

#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "game/gameplay/GunGateController.h"
#include "game/gameplay/StickmanManager.h"
#include "game/gameplay/StubManager.h"
#include "game/gameplay/XpMachineManager.h"
#include "game/gameplay/gates/GlassController.h"
#include "game/gameplay/gates/PlasticGateController.h"
#include "game/gameplay/gates/TargetGateController.h"
#include "game/gameplay/gates/WoodGateController.h"
#include "game/runner/ObstacleController.h"
#include "game/runner/StackableController.h"
#include "game/runner/gate/GateController.h"

namespace game {

namespace {

// ==== Contact table ====

// What a tagged contact does to the object hit, given the projectile's damage.
using Delivery = void (*)(engine::SceneObject& target, float damage);

// One row of the contact table: a tag and its delivery (none: the projectile only
// goes back to the pool).
struct ContactRow {
    std::string_view tag;
    Delivery deliver;
};

// Calls `hit` on the target's T (named `typeName` in the log), or logs that the
// tagged object has none.
template <class T, class F>
void DeliverTo(engine::SceneObject& target, std::string_view tag, const char* typeName, F hit) {
    if (T* receiver = target.getComponent<T>()) {
        hit(*receiver);
        return;
    }
    target.world().log().error("Throwable: '" + target.name() + "' is tagged \"" +
                                   std::string(tag) + "\" but has no " + typeName +
                                   "; the hit did nothing",
                               target.name());
}

// A covered gate of kind T takes the hit on its cover (the virtual hit step).
template <class T>
void HitCover(engine::SceneObject& target, std::string_view tag, const char* typeName,
              float damage) {
    DeliverTo<T>(target, tag, typeName, [damage](T& gate) { gate.LayerGateGetDamage(damage); });
}

constexpr std::array<ContactRow, 12> kContactTable{{
    {"Obstacle",
     [](engine::SceneObject& target, float damage) {
         DeliverTo<ObstacleController>(
             target, "Obstacle", "ObstacleController",
             [damage](ObstacleController& obstacle) { obstacle.DecreaseHealth(damage); });
     }},
    // The virtual one-argument form, so every kind of gate answers in its own way.
    {"Gate",
     [](engine::SceneObject& target, float damage) {
         DeliverTo<GateController>(target, "Gate", "GateController",
                                   [damage](GateController& gate) { gate.BuffGateAmount(damage); });
     }},
    // A stackable fills by one per hit, whatever the damage.
    {"Stackable",
     [](engine::SceneObject& target, float) {
         DeliverTo<StackableController>(target, "Stackable", "StackableController",
                                        [](StackableController& stackable) { stackable.Stack(1); });
     }},
    {"GunGate",
     [](engine::SceneObject& target, float damage) {
         DeliverTo<GunGateController>(target, "GunGate", "GunGateController",
                                      [damage](GunGateController& gate) { gate.FillBar(damage); });
     }},
    {"XpMachine",
     [](engine::SceneObject& target, float damage) {
         DeliverTo<XpMachineManager>(
             target, "XpMachine", "XpMachineManager",
             [damage](XpMachineManager& machine) { machine.BeltMove(damage); });
     }},
    {"PlasticGate",
     [](engine::SceneObject& target, float damage) {
         HitCover<PlasticGateController>(target, "PlasticGate", "PlasticGateController", damage);
     }},
    {"WoodGate",
     [](engine::SceneObject& target, float damage) {
         HitCover<WoodGateController>(target, "WoodGate", "WoodGateController", damage);
     }},
    {"TargetGate",
     [](engine::SceneObject& target, float damage) {
         HitCover<TargetGateController>(target, "TargetGate", "TargetGateController", damage);
     }},
    {"Glass",
     [](engine::SceneObject& target, float damage) {
         DeliverTo<GlassController>(target, "Glass", "GlassController",
                                    [damage](GlassController& pane) { pane.BreakGate(damage); });
     }},
    {"CoinStub",
     [](engine::SceneObject& target, float damage) {
         DeliverTo<StubManager>(target, "CoinStub", "StubManager",
                                [damage](StubManager& stub) { stub.GetStubDamage(damage); });
     }},
    {"Stickman",
     [](engine::SceneObject& target, float damage) {
         DeliverTo<StickmanManager>(
             target, "Stickman", "StickmanManager",
             [damage](StickmanManager& stickman) { stickman.Damage(damage); });
     }},
    {"UpgradeZoneEnter", nullptr},
}};

// The row of `tag`, or null when contacts with that tag are ignored.
const ContactRow* RowOf(std::string_view tag) {
    for (const ContactRow& row : kContactTable) {
        if (row.tag == tag) {
            return &row;
        }
    }
    return nullptr;
}

}  // namespace

void Throwable::describe(engine::FieldTable<Throwable>& f) {
    f.field("damage", &Throwable::damage);
}

// ==== Flight ====

void Throwable::MoveTowards(engine::Vec3 startPos, engine::Vec3 endPos, float speed, float damage,
                            engine::Ease easeType, bool shouldKillTweens) {
    engine::Tweens& tweens = world().tweens();
    if (shouldKillTweens) {
        tweens.kill(transform());
    }
    this->damage = damage;
    PlaceAt(startPos);
    engine::Ref<Throwable> self(this);
    tweens.move(transform(), endPos, speed).speedBased().ease(easeType).onComplete([self] {
        if (Throwable* projectile = self.get()) {
            projectile->CompleteMovement();
        }
    });
}

void Throwable::PlaceAt(engine::Vec3 position) {
    transform().setPosition(position);
    // A reused projectile comes back to life where its last flight ended, often on
    // the target it hit. The move to the start is a jump: swept, it would hit that
    // target again, wherever the shooter is now. Walked in place: a throw lists nothing.
    for (const auto& component : object().components()) {
        if (auto* collider = dynamic_cast<engine::Collider*>(component.get())) {
            collider->teleport();
        }
    }
}

void Throwable::CompleteMovement() {
    std::shared_ptr<ThrowableObjectPool> pool = throwablePool.lock();
    OnMovementCompleted.raise(this, pool.get());
}

// ==== Contacts ====

void Throwable::onContactEnter(engine::Collider& other) {
    engine::SceneObject& target = other.object();
    const ContactRow* row = RowOf(target.tag());
    if (row == nullptr) {
        return;
    }
    // Back in the pool first: the target reacts to a projectile that is already gone.
    CompleteMovement();
    if (row->deliver != nullptr) {
        row->deliver(target, damage);
    }
}

}  // namespace game
