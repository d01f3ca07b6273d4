/*
 * Holds back a zone's behaviour until the player has stood in it while a ring fills. Entering sets
 * the enabled flag and starts a tween on the ring's arc; when that completes, the BehaviourRoutine
 * supplied by the derived zone starts. Leaving cancels both stages and reopens the ring. The tween
 * and routine handles carry this state between calls, so a derived class that overrides enter or
 * exit still needs these versions to run.
 */
#include "game/templates/arcade_idle/ZoneController.h"

#include <algorithm>
#include <string>

#include "engine/render/Material.h"
#include "engine/scene/World.h"
#include "engine/tween/Ease.h"
#include "game/templates/arcade_idle/ArcadeIdleGameController.h"
#include "game/templates/arcade_idle/IdlePlayerController.h"

namespace game {

namespace {

// Used when the level has no controller to ask, so a zone still works.
constexpr float kFallbackCollectTime = 0.25f;
constexpr float kFallbackFillSpeed = 360.0f;

}  // namespace

void ZoneController::TriggerEnterWithPlayer(IdlePlayerController& player) {
    detectedPlayer = &player.object();
    isZoneEnabled = true;
    engine::Tweens& tweens = world().tweens();
    // A second entry without an exit between would otherwise leave two tweens driving the same
    // arc.
    tweens.kill(gateTween);
    engine::Ref<ZoneController> self(this);
    engine::Ref<IdlePlayerController> who(&player);
    // The tween starts from the arc as it stands, and its pace is in degrees per second: at 180,
    // going from 360 to 0 takes 2 seconds, and from 180 only 1.
    gateTween = tweens
                    .to(
                        *this, [self] { return self ? self->RingArc() : 0.0f; },
                        [self](float value) {
                            if (ZoneController* zone = self.get()) {
                                zone->SetRingArc(std::max(value, 0.0f));
                            }
                        },
                        0.0f, FillSpeed())
                    .speedBased()
                    .ease(engine::Ease::Linear)
                    .onComplete([self, who] {
                        if (ZoneController* zone = self.get()) {
                            zone->RingFilled(who);
                        }
                    });
}

void ZoneController::TriggerExitWithPlayer() {
    detectedPlayer = nullptr;
    isZoneEnabled = false;
    // The tween has to be dead before SetRingArc below, or its next step would overwrite the
    // emptied arc.
    world().tweens().kill(gateTween);
    gateTween = {};
    stopRoutine(gateRoutine);
    gateRoutine = {};
    SetRingArc(kEmptyArc);
}

void ZoneController::onDestroy() {
    world().tweens().kill(gateTween);
}

void ZoneController::RingFilled(engine::Ref<IdlePlayerController> player) {
    gateTween = {};
    // An empty player reference or a zone already left ends the sequence here, with no routine
    // started.
    if (!isZoneEnabled || !player) {
        return;
    }
    stopRoutine(gateRoutine);
    gateRoutine = startRoutine(BehaviourRoutine(player));
}

float ZoneController::RingArc() const {
    const engine::MeshRenderer* ring = zoneSpriteRenderer.get();
    std::shared_ptr<engine::Material> material = ring != nullptr ? ring->sharedMaterial() : nullptr;
    // Without a ring, a material or the property, the arc reads as empty, so a fill starts from
    // 360.
    return material ? material->properties.getFloat(kArcProperty, kEmptyArc) : kEmptyArc;
}

void ZoneController::SetRingArc(float degrees) {
    if (engine::MeshRenderer* ring = zoneSpriteRenderer.get()) {
        ring->material().properties.setFloat(kArcProperty, degrees);
    }
}

float ZoneController::FillSpeed() {
    ArcadeIdleGameController* controller = GameController::instance.as<ArcadeIdleGameController>();
    if (controller == nullptr) {
        MissingController("zoneFillSpeed");
        return kFallbackFillSpeed;
    }
    if (controller->zoneFillSpeed <= 0.0f) {
        world().log().error("ArcadeIdleGameController: zoneFillSpeed " +
                                std::to_string(controller->zoneFillSpeed) +
                                " would never fill a ring; filled at 360 degrees a second",
                            controller->object().name());
        return kFallbackFillSpeed;
    }
    return controller->zoneFillSpeed;
}

float ZoneController::CollectTime() {
    ArcadeIdleGameController* controller = GameController::instance.as<ArcadeIdleGameController>();
    if (controller == nullptr) {
        MissingController("resourceCollectTime");
        return kFallbackCollectTime;
    }
    // A negative time counts as 0.
    return std::max(controller->resourceCollectTime, 0.0f);
}

void ZoneController::MissingController(const char* what) {
    // One flag serves both lookups: once a missing zoneFillSpeed is logged, a missing
    // resourceCollectTime stays silent for this zone.
    if (missingControllerLogged_) {
        return;
    }
    missingControllerLogged_ = true;
    world().log().error(std::string("ZoneController: no ArcadeIdleGameController in the level to "
                                    "give its ") +
                            what + "; the zone uses its own pace",
                        object().name());
}

}  // namespace game
