/*
 * Turns hits on a stickman into animator triggers, a flight or a death. Damage lowers the health,
 * then either ends in Die or, on a runner, calls StartToRun, which starts the Running routine.
 * That routine moves the transform through RunStep once a frame and calls Vanish past a z line
 * fixed at its start. The flags isDead and startedToRun are set once and not cleared here, which
 * keeps death and the start of the flight from repeating.
 */
#include "game/gameplay/StickmanManager.h"

#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "game/gameplay/CoinBowlController.h"
#include "game/helper/MorrowExtensions.h"

namespace game {

namespace {

// ==== Animator triggers ====

constexpr const char* kRun = "Run";
constexpr const char* kDie = "Die";
constexpr const char* kDieFront = "DieFront";
constexpr const char* kHitFront = "HitFront";
constexpr const char* kHitBehind = "HitBehind";

}  // namespace

void StickmanManager::describe(engine::FieldTable<StickmanManager>& f) {
    f.field("coinBowlController", &StickmanManager::coinBowlController);
    f.field("health", &StickmanManager::health);
    f.field("healthText", &StickmanManager::healthText);
    f.field("runningStickman", &StickmanManager::runningStickman);
}

// A missing reference is logged and creation goes on, since the later uses of all three test them
// first.
void StickmanManager::onCreate() {
    // The clips may sit on the figure itself or on a child holding the limbs.
    animator = object().getComponentInChildren<engine::Animator>(true);
    if (!animator) {
        world().log().error("StickmanManager '" + object().name() +
                            "': no Animator on the stickman or its children; its hits and "
                            "flight play no clips");
    }
    if (!healthText) {
        world().log().error("StickmanManager '" + object().name() +
                            "': field 'healthText' is not set; its health is not shown");
    }
    if (!coinBowlController) {
        world().log().error("StickmanManager '" + object().name() +
                            "': field 'coinBowlController' is not set; it carries no bowl");
    }
    ShowHealth();
}

// ==== Hits ====

void StickmanManager::Damage(float damage) {
    if (isDead) {
        return;
    }
    health -= damage;
    ShowHealth();
    if (health <= 0.0f) {
        Die();
        return;
    }
    // A stickman that doesn't run stays where it is, so its surviving hits end here.
    if (!runningStickman) {
        Trigger(kHitFront);
        return;
    }
    // On a runner's first hit startedToRun is still false, so that hit plays Run alone, from
    // StartToRun. Later hits play HitBehind, and StartToRun then returns at once.
    if (startedToRun) {
        Trigger(kHitBehind);
    }
    StartToRun();
}

void StickmanManager::Die() {
    isDead = true;
    Trigger(runningStickman ? kDieFront : kDie);
    if (engine::TextMesh* text = healthText.get()) {
        MW_Hide(text->object());
    }
    if (CoinBowlController* bowl = coinBowlController.get()) {
        bowl->FallFromStickman();
    }
    if (auto* box = object().getComponent<engine::BoxCollider>()) {
        box->setEnabled(false);
    }
    // Ends a shrink that Vanish may have begun, so a runner killed while vanishing stops
    // shrinking.
    world().tweens().kill(object());
    if (runningRoutine) {
        stopRoutine(runningRoutine);
        runningRoutine = {};
    }
}

// ==== Flight ====

void StickmanManager::StartToRun() {
    if (startedToRun) {
        return;
    }
    startedToRun = true;
    Trigger(kRun);
    runningRoutine = startRoutine(Running());
}

engine::Routine StickmanManager::Running() {
    float forwardSpeed = SLOW_SPEED;
    float elapsed = 0.0f;
    float sign = world().random().value() <= 0.5f ? 1.0f : -1.0f;
    // Fixed before the first step: a flight begun at z = 40 gets its line at z = 175. With 3 s at
    // 3.5 and the rest at 5, the 135 units take about 28 s.
    const float vanishZ = transform().position().z + VANISH_DISTANCE;
    bool firstFrame = true;
    bool vanishing = false;
    while (true) {
        // The vanishing flag lets Vanish run once; without it each further frame past the line
        // would start another shrink. The loop goes on, so the stickman still runs while it
        // shrinks.
        if (!firstFrame && !vanishing && transform().position().z > vanishZ) {
            vanishing = true;
            Vanish();
        }
        firstFrame = false;
        const float dt = world().time().deltaTime();
        elapsed += dt;
        RunStep(dt, forwardSpeed, sign);
        if (elapsed > SLOW_RUNNING_TIME) {
            forwardSpeed = FAST_SPEED;
        }
        co_await engine::WaitFrame{};
    }
}

void StickmanManager::RunStep(float dt, float forwardSpeed, float& sign) {
    engine::Vec3 p = transform().position();
    p.x += dt * sign * HORIZONTAL_SPEED;
    p.z += dt * forwardSpeed;
    // The position is put back on the edge and the direction reversed. From x = 2.24 moving right,
    // a 0.02 s frame gives 2.27, which becomes 2.25 with sign -1. The next step then leads
    // inwards.
    if (p.x > ROAD_LIMIT || p.x < -ROAD_LIMIT) {
        p.x = p.x > 0.0f ? ROAD_LIMIT : -ROAD_LIMIT;
        sign = -sign;
    }
    transform().setPosition(p);
}

void StickmanManager::Vanish() {
    engine::World& w = world();
    // The shrink ends half a second later, so the callback holds a Ref and tests it in case the
    // stickman is gone by then.
    engine::Ref<engine::SceneObject> self = object();
    w.tweens().scale(transform(), 0.0f, VANISH_TIME).onComplete([&w, self] {
        if (engine::SceneObject* o = self.get()) {
            w.destroy(*o);
        }
    });
}

// ==== Display ====

void StickmanManager::Trigger(const char* trigger) {
    if (engine::Animator* a = animator.get()) {
        a->setTrigger(trigger);
    }
}

void StickmanManager::ShowHealth() {
    if (engine::TextMesh* text = healthText.get()) {
        text->setText(MW_ToText(health));
    }
}

}  // namespace game
