/*
 * Opens the upgrade zone when the runner first touches the entrance. onCreate looks up the zone on
 * the parent, and onContactEnter filters contacts down to one call of Enter. Enter sinks the
 * entrance, starts the zone's hand-over, stops the hand and has the runner raise its event, in
 * that order. A missing part is logged and its step skipped, while the other steps still run.
 */
#include "game/gameplay/UpgradeZonEnterController.h"

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "game/gameplay/UpgradeZoneController.h"
#include "game/runner/PlayerController.h"

namespace game {

namespace {

constexpr float kSinkDepth = 3.0f;  // local Y units the entrance goes down
constexpr float kSinkTime = 0.5f;

}  // namespace

void UpgradeZonEnterController::onCreate() {
    // Looks at the direct parent alone, so the entrance must sit right under the object that holds
    // the zone.
    if (engine::Transform* parent = transform().parent()) {
        zone = parent->object().getComponent<UpgradeZoneController>();
    }
    if (!zone) {
        world().log().error("UpgradeZonEnterController on '" + object().name() +
                                "': its parent holds no UpgradeZoneController, so entering "
                                "hands no guns to the belt",
                            object().name());
    }
}

void UpgradeZonEnterController::onContactEnter(engine::Collider& other) {
    engine::SceneObject& player = other.object();
    if (entered || !player.compareTag(kPlayerTag)) {
        return;
    }
    // Set before Enter, so a contact reported while its steps run is already turned away.
    entered = true;
    Enter(player);
}

void UpgradeZonEnterController::Enter(engine::SceneObject& player) {
    // Relative to the present height: an entrance at local y 1 ends at -2.
    world().tweens().localMoveY(transform(), -kSinkDepth, kSinkTime).relative();
    if (UpgradeZoneController* z = zone.get()) {
        z->StartCollect();
    }
    StopHand(player);
    RaiseZoneEnter(player);
}

void UpgradeZonEnterController::StopHand(engine::SceneObject& player) {
    const engine::Transform& t = player.transform();
    // The child count is tested first because a runner without children has no child 0 to ask.
    engine::Animator* hand =
        t.childCount() > 0 ? t.child(0).object().getComponent<engine::Animator>() : nullptr;
    if (hand == nullptr) {
        world().log().error("UpgradeZonEnterController on '" + object().name() + "': the runner '" +
                                player.name() + "' has no animator on its first child to stop",
                            object().name());
        return;
    }
    hand->setEnabled(false);
}

void UpgradeZonEnterController::RaiseZoneEnter(engine::SceneObject& player) {
    PlayerController* controller = player.getComponent<PlayerController>();
    if (controller == nullptr) {
        world().log().error("UpgradeZonEnterController on '" + object().name() + "': '" +
                                player.name() +
                                "' is tagged \"Player\" but has no PlayerController",
                            object().name());
        return;
    }
    // Comes last in Enter, so listeners find the hand-over started and the hand's animator off,
    // provided both were found.
    controller->ThrowUpgradeZoneEvent();
}

}  // namespace game
