/*
 * Makes pieces on a timer and hands them to a player in the zone, in two separate routines.
 * ProduceRoutine starts on the first frame and calls ProducePiece, whose growth tween ends in
 * PieceGrown; from then on the piece can be taken. BehaviourRoutine takes the front piece and
 * passes it to the player's GetResource. The two share createdResources, and both sides call
 * Restack after changing it, which moves the pieces and switches the max sign.
 */
#include "game/templates/arcade_idle/CollectZoneController.h"

#include <algorithm>
#include <string>

#include "engine/math/Quat.h"
#include "engine/scene/World.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "game/templates/arcade_idle/ArcadeIdleGameController.h"
#include "game/templates/arcade_idle/IdlePlayerController.h"

namespace game {

namespace {

// Never produce faster than this, whatever the controller says.
constexpr float kShortestCreationTime = 0.1f;
// Used when the level has no controller to ask.
constexpr float kFallbackCreationTime = 2.0f;

}  // namespace

void CollectZoneController::onFirstFrame() {
    // The list is also a scene field, so entries a scene file put there are dropped before
    // production starts.
    createdResources.clear();
    // ProducePiece reads resourceData without a check, so production must not start without it.
    if (!resourceData) {
        world().log().error("CollectZoneController: no resourceData; the zone makes nothing",
                            object().name());
        return;
    }
    if (engine::TextMesh* label = resourceTextField.get()) {
        label->setText(resourceData->resourceString);
    }
    startRoutine(ProduceRoutine());
}

engine::Routine CollectZoneController::ProduceRoutine() {
    co_await engine::WaitSeconds{kFirstPieceDelay};
    while (true) {
        ProducePiece();
        // The time is asked for anew each round, so a changed resourceCreationTime counts from the
        // next wait on.
        co_await engine::WaitSeconds{CreationTime()};
    }
}

void CollectZoneController::ProducePiece() {
    // With a capacity of 5, four standing pieces and one growing already block a sixth. A skipped
    // round is not made up later.
    if (static_cast<int>(createdResources.size()) + growing_ >= totalCapacity) {
        return;
    }
    engine::SceneObject* pieceTemplate = resourceData->resourceTemplate.get();
    engine::SceneObject* holder = createdResorucesParent.get();
    if (pieceTemplate == nullptr || holder == nullptr) {
        world().log().error(
            "CollectZoneController: needs createdResorucesParent and a piece template for '" +
                resourceData->resourceString + "' (bound by the level's ResourceTemplates)",
            object().name());
        return;
    }
    engine::SceneObject& piece =
        world().instantiate(*pieceTemplate, transform().position(), engine::Quat::identity());
    piece.transform().setParent(&holder->transform(), true);
    piece.transform().setLocalScale(engine::Vec3::zero());
    ++growing_;
    // The zone may be gone when the tween ends, so the callback holds a Ref and checks it instead
    // of keeping a bare pointer.
    engine::Ref<CollectZoneController> self(this);
    engine::Ref<engine::SceneObject> made(piece);
    world()
        .tweens()
        .scale(piece.transform(), resourceData->resourceScale, kPieceTime)
        .onComplete([self, made] {
            if (CollectZoneController* zone = self.get()) {
                zone->PieceGrown(made);
            }
        });
    // The new piece is not in the list yet and is not moved here, but it is already a child of the
    // holder, so the max sign may have to change.
    Restack();
}

void CollectZoneController::PieceGrown(engine::Ref<engine::SceneObject> piece) {
    // Lowered even if the piece is gone by now; otherwise its slot would count against the
    // capacity for good.
    --growing_;
    if (piece) {
        createdResources.insert(createdResources.begin(), piece);
    }
    Restack();
}

void CollectZoneController::Restack() {
    const float height = resourceData ? resourceData->resourceHeight : 0.0f;
    for (std::size_t k = 0; k < createdResources.size(); ++k) {
        if (engine::SceneObject* piece = createdResources[k].get()) {
            // With a height of 0.3, the piece at index 2 goes 0.6 above initialPosition.
            const engine::Vec3 place =
                initialPosition + engine::Vec3{0.0f, static_cast<float>(k) * height, 0.0f};
            world()
                .tweens()
                .localMove(piece->transform(), place, kPieceTime)
                .ease(engine::Ease::Linear);
        }
    }
    engine::SceneObject* holder = createdResorucesParent.get();
    engine::SceneObject* sign = maxText.get();
    if (holder != nullptr && sign != nullptr) {
        // Counts the holder's children, not the list, so growing pieces count too, as would any
        // other child put under the holder.
        sign->setActive(static_cast<int>(holder->transform().childCount()) == totalCapacity);
    }
}

engine::Routine CollectZoneController::BehaviourRoutine(engine::Ref<IdlePlayerController> player) {
    while (isZoneEnabled) {
        // Looked up again each round, as the player may have gone during a wait.
        IdlePlayerController* taker = player.get();
        if (taker == nullptr) {
            co_return;
        }
        if (!createdResources.empty() && taker->isAvailableForResource()) {
            engine::Ref<engine::SceneObject> newest = createdResources.front();
            createdResources.erase(createdResources.begin());
            if (engine::SceneObject* piece = newest.get()) {
                piece->transform().setParent(nullptr, true);
                taker->GetResource(*piece, resourceData);
            }
            Restack();
            co_await engine::WaitSeconds{CollectTime()};
        }
        // Gives up the frame even when there was nothing to take; without it the loop would spin
        // without ever pausing.
        co_await engine::WaitFrame{};
    }
}

float CollectZoneController::CreationTime() {
    const ArcadeIdleGameController* controller =
        GameController::instance.as<ArcadeIdleGameController>();
    const float time =
        controller != nullptr ? controller->resourceCreationTime : kFallbackCreationTime;
    // A set time of 0.02 becomes 0.1, so ProduceRoutine cannot run its rounds without a real wait.
    return std::max(time, kShortestCreationTime);
}

}  // namespace game
