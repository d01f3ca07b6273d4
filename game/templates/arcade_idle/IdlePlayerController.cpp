/*
 * Walks the player by the on-screen joystick and carries a stack of pieces between zones. Showing
 * the gameplay panel supplies the joystick and hiding it takes it away; each physics step then
 * either walks or stops the body. Contacts are passed on to the zones, whose routines call back:
 * GetResource adds a piece to the stack, RequestResource gives one to a building. Both work on
 * collectedResources, newest first, and end in Restack, which also decides whether the max label
 * shows.
 */
#include "game/templates/arcade_idle/IdlePlayerController.h"

#include <cmath>
#include <string>

#include "engine/math/Quat.h"
#include "engine/physics/Collider.h"
#include "engine/scene/World.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "game/templates/arcade_idle/ArcadeIdleGameController.h"
#include "game/templates/arcade_idle/GenerateZoneController.h"
#include "game/templates/arcade_idle/ZoneController.h"
#include "game/ui/GamePlayPanel.h"
#include "game/ui/PanelManager.h"

namespace game {

namespace {

// Below this squared length a direction or a velocity counts as none.
constexpr float kStill = 1e-10f;
// Used when the level has no controller to ask.
constexpr float kFallbackCollectTime = 0.25f;

// Left squared to save a root; the limit kStill, 1e-10, therefore stands for a length of 0.00001.
float squaredLength(engine::Vec3 v) {
    return v.x * v.x + v.y * v.y + v.z * v.z;
}

ZoneController* zoneOf(engine::Collider& other) {
    engine::SceneObject& o = other.object();
    // Null for anything not tagged as a zone, or tagged but without a ZoneController; both contact
    // handlers rely on that.
    return o.compareTag(ZoneController::kZoneTag) ? o.getComponent<ZoneController>() : nullptr;
}

}  // namespace

// ==== Lifecycle ====

void IdlePlayerController::onCreate() {
    GamePlayPanel::OnGamePlayPanelShown.add(this, &IdlePlayerController::SetGameplayPanelVariable);
    GamePlayPanel::OnGamePlayPanelHide.add(this, &IdlePlayerController::UnsetGameplayPanelVariable);
}

void IdlePlayerController::onDestroy() {
    // Mirrors the two add calls in onCreate. The events belong to the panel class and not to this
    // object, so handlers left in place could be called after the player is gone.
    GamePlayPanel::OnGamePlayPanelShown.remove(this,
                                               &IdlePlayerController::SetGameplayPanelVariable);
    GamePlayPanel::OnGamePlayPanelHide.remove(this,
                                              &IdlePlayerController::UnsetGameplayPanelVariable);
}

void IdlePlayerController::onFirstFrame() {
    // This alone does not let the player walk: onPhysicsStep also needs a joystick, which arrives
    // when the panel shows.
    canPlayerMove = true;
    rb = object().getComponent<engine::PhysicsBody>();
    anim = object().getComponent<engine::Animator>();
    if (engine::PhysicsBody* body = rb.get()) {
        // Height is locked, so the player stays on its level, and physics may not turn it; its
        // facing comes from Walk, which sets the rotation directly.
        body->setFrozenPosition({false, true, false});
        body->setFrozenRotation({true, true, true});
    } else {
        world().log().error("IdlePlayerController: the player has no PhysicsBody; it cannot walk",
                            object().name());
    }
    collectedResources.clear();
}

// ==== The gameplay panel ====

void IdlePlayerController::SetGameplayPanelVariable() {
    // Listeners run before the joystick below is fetched, so they must not count on it being set.
    OnIdlePlayerActive.raise();
    canPlayerMove = true;
    GamePlayPanel* panel = PanelManager::GetPanel<GamePlayPanel>();
    joystick = panel != nullptr ? panel->idleJoystick : engine::Ref<engine::Joystick>();
    if (!joystick) {
        world().log().error(
            "IdlePlayerController: the gameplay panel has no idleJoystick; set "
            "GamePlayPanel.idleJoystick in the level's canvas",
            object().name());
    }
}

void IdlePlayerController::UnsetGameplayPanelVariable() {
    // A player caught in mid-walk is halted by the next physics step, which finds no stick and
    // calls Stand.
    joystick = nullptr;
    canPlayerMove = false;
}

// ==== Walking ====

void IdlePlayerController::onPhysicsStep() {
    engine::PhysicsBody* body = rb.get();
    if (body == nullptr) {
        return;
    }
    const engine::Joystick* stick = joystick.get();
    if (canPlayerMove && stick != nullptr && stick->held()) {
        Walk(*body, *stick);
    } else if (squaredLength(body->velocity()) >= kStill) {
        // Reached while the body still moves without a held stick, so a push from a collision is
        // cancelled too, and a resting body is left alone.
        Stand(*body);
    }
    PlaceMaxText();
}

void IdlePlayerController::Walk(engine::PhysicsBody& body, const engine::Joystick& stick) {
    // The direction is not normalised, so a half-tilted stick walks at half speed: horizontal 0.5
    // at a playerSpeed of 4 gives 2 units a second to the right.
    const engine::Vec3 direction =
        engine::Vec3::forward() * stick.vertical() + engine::Vec3::right() * stick.horizontal();
    const float speed = playerSpeed ? playerSpeed->Value : 0.0f;
    body.setVelocity(direction * speed);
    // A stick held at its centre gives no direction to look along, so the last facing is kept.
    if (squaredLength(direction) >= kStill) {
        transform().setRotation(engine::Quat::lookRotation(direction));
    }
    if (engine::Animator* a = anim.get()) {
        const engine::Vec3 v = body.velocity();
        // Judged by the body's velocity and not the stick, so a player with no playerSpeed turns
        // on the spot without running.
        a->setBool("Run", std::abs(v.x) > kRunThreshold || std::abs(v.z) > kRunThreshold);
        a->setBool("Hold", !collectedResources.empty());
    }
}

void IdlePlayerController::Stand(engine::PhysicsBody& body) {
    body.setVelocity(engine::Vec3::zero());
    if (engine::Animator* a = anim.get()) {
        a->setBool("Run", false);
    }
}

void IdlePlayerController::PlaceMaxText() {
    if (engine::SceneObject* label = maxText.get()) {
        // World position and rotation are both rewritten, so the label keeps facing the same way
        // when Walk turns the player.
        label->transform().setPosition(transform().position() + kMaxTextOffset);
        label->transform().setRotation(engine::Quat::identity());
    }
}

// ==== Zones ====

void IdlePlayerController::onContactEnter(engine::Collider& other) {
    // Collect zones and buildings are entered alike; which way pieces pass is settled by each
    // zone's own BehaviourRoutine.
    if (ZoneController* zone = zoneOf(other)) {
        zone->TriggerEnterWithPlayer(*this);
    }
}

void IdlePlayerController::onContactExit(engine::Collider& other) {
    if (ZoneController* zone = zoneOf(other)) {
        zone->TriggerExitWithPlayer();
    }
}

// ==== Carrying ====

bool IdlePlayerController::isAvailableForResource() const {
    // With a capacity of 3, two carried pieces leave room and three do not. GetResource does not
    // check this itself, so callers must ask first.
    return static_cast<float>(collectedResources.size()) < maxResourceCapacity;
}

void IdlePlayerController::GetResource(engine::SceneObject& piece,
                                       std::shared_ptr<ArcadeIdleResources> resourcesData) {
    // The front of the list is the bottom of the stack, so a new piece slides in under the older
    // ones.
    collectedResources.insert(collectedResources.begin(), {&piece, std::move(resourcesData)});
    engine::SceneObject* anchor = collectedResourceTarget.get();
    if (anchor == nullptr) {
        world().log().error(
            "IdlePlayerController: no collectedResourceTarget to stack the pieces on; the piece "
            "rides on the player itself",
            object().name());
        anchor = &object();
    }
    piece.transform().setParent(&anchor->transform(), true);
    const float time = CollectTime();
    engine::Tweens& tweens = world().tweens();
    tweens.localRotate(piece.transform(), engine::Vec3::zero(), time).ease(engine::Ease::Linear);
    engine::Ref<IdlePlayerController> self(this);
    // The goal is where the anchor is now, and the player may walk on during the move; the Restack
    // at its end settles the piece relative to the anchor.
    tweens.move(piece.transform(), anchor->transform().position(), time)
        .ease(engine::Ease::Linear)
        .onComplete([self] {
            if (IdlePlayerController* player = self.get()) {
                player->Restack();
            }
        });
    // Also runs right away, so the older pieces make room and the max label is up to date without
    // waiting for the move.
    Restack();
    if (ArcadeIdleGameController* controller =
            GameController::instance.as<ArcadeIdleGameController>()) {
        controller->PlaySound(controller->collectAudio);
    }
}

void IdlePlayerController::RequestResource(GenerateZoneController& creationZone) {
    // Searches from the newest piece and hands over at most one per call. Carrying stone, then
    // wood, to a building that still wants only wood skips the stone and gives the wood.
    for (auto piece = collectedResources.begin(); piece != collectedResources.end(); ++piece) {
        for (const NeededResources& entry : creationZone.neededResources) {
            if (entry.resource != piece->second || entry.need <= 0) {
                continue;
            }
            // Copied first, because erase makes the iterator invalid; for the same reason the
            // method returns after the handover instead of looping on.
            ResourceTuple delivered = *piece;
            collectedResources.erase(piece);
            creationZone.PlaceNewItem(delivered);
            // By now the piece is off the list, so this closes the gap it left without pulling it
            // back from the building.
            Restack();
            if (ArcadeIdleGameController* controller =
                    GameController::instance.as<ArcadeIdleGameController>()) {
                controller->PlaySound(controller->dropAudio);
            }
            return;
        }
    }
}

void IdlePlayerController::Restack() {
    const float time = CollectTime();
    float height = 0.0f;
    for (const ResourceTuple& carried : collectedResources) {
        if (engine::SceneObject* piece = carried.first.get()) {
            world()
                .tweens()
                .localMove(piece->transform(), {0.0f, height, 0.0f}, time)
                .ease(engine::Ease::Linear);
        }
        // Two pieces of heights 0.3 and 0.5 put a third at 0.8. The height is added even if the
        // piece itself is gone.
        height += carried.second ? carried.second->resourceHeight : 0.0f;
    }
    ShowMaxText(static_cast<float>(collectedResources.size()) == maxResourceCapacity);
}

void IdlePlayerController::ShowMaxText(bool show) {
    engine::SceneObject* label = maxText.get();
    // Restack calls this after every change and every finished pick-up, so a label already in the
    // right state is left alone.
    if (label == nullptr || label->activeSelf() == show) {
        return;
    }
    if (show) {
        // Placed before it is shown, or it could appear where it was last left until the next
        // physics step moves it.
        PlaceMaxText();
    }
    label->setActive(show);
}

float IdlePlayerController::CollectTime() const {
    const ArcadeIdleGameController* controller =
        GameController::instance.as<ArcadeIdleGameController>();
    // A negative setting counts as 0, so the tweens never get a negative duration.
    return controller != nullptr ? std::max(controller->resourceCollectTime, 0.0f)
                                 : kFallbackCollectTime;
}

}  // namespace game
